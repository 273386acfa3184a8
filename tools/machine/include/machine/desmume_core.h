#pragma once
// DeSmuME's description, for its machine and for a variant of it: a variant's file copies it and
// changes only what differs (desmume_machine.cpp's makeDeSmuMEMachine is the plain one).
#include "machine/libretro_host.h"

const libretro::CoreDescription& desmumeCore();
