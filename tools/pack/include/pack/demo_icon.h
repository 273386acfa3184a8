#pragma once
#include "pack/banner.h"

// The demo's segment drawn by its own anti-aliased rasteriser, scaled into the icon: greys on
// black, every grey level of the drawing brought to the nearest of the palette's fifteen.
banner::Icon demoIcon();
