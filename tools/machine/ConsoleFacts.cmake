# What the emulator cores' frontends must know of the console, taken at configure time from where
# it is written once: the screen's size (nds/io.h), each key's bit (nds/keys.h's table) and the
# libretro joypad button that presses it (libretro-keys.json). Makes
#   ${out}/libretro_keys.h  for the DeSmuME core (C++): kJoypadButtons, kDesmumeLidButton
#   ${out}/console.mjs      for the melonDS core's frontend (JavaScript, Node.js and the browser):
#                           SCREEN_WIDTH, SCREEN_HEIGHT, and KEYS, each key of keys.h by name with
#                           its bit and its button (null for none)
function(vexlo_console_facts json io_h keys_h out)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${json} ${io_h} ${keys_h})
    file(READ ${io_h} io)
    foreach(side WIDTH HEIGHT)
        if(NOT io MATCHES "#define SCREEN_${side} ([0-9]+)")
            message(FATAL_ERROR "${io_h}: no SCREEN_${side}")
        endif()
        set(screen_${side} ${CMAKE_MATCH_1})
    endforeach()

    file(READ ${json} map)
    file(READ ${keys_h} table)
    string(REGEX MATCHALL "KEY\\([A-Z]+, [0-9]+\\)" rows "${table}")
    if(NOT rows)
        message(FATAL_ERROR "${keys_h}: no KEY(NAME, bit) rows")
    endif()
    set(cpp "")
    set(js "")
    foreach(row ${rows})
        string(REGEX REPLACE "KEY\\(([A-Z]+), ([0-9]+)\\)" "\\1;\\2" parts "${row}")
        list(GET parts 0 name)
        list(GET parts 1 bit)
        string(JSON button ERROR_VARIABLE none GET "${map}" buttons ${name})
        if(name STREQUAL "LID")
            string(JSON button GET "${map}" lid melonds)
        elseif(none)
            set(button null)
        else()
            string(APPEND cpp "    {KEY_${name}, ${button}},\n")
        endif()
        string(APPEND js "  ${name}: { bit: ${bit}, button: ${button} },\n")
    endforeach()
    # A button for a name keys.h does not have would press nothing.
    string(JSON count LENGTH "${map}" buttons)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        string(JSON name MEMBER "${map}" buttons ${i})
        if(NOT table MATCHES "KEY\\(${name}, ")
            message(FATAL_ERROR "${json}: ${name} is not a key of ${keys_h}")
        endif()
    endforeach()
    string(JSON lid GET "${map}" lid desmume)

    file(CONFIGURE OUTPUT ${out}/libretro_keys.h CONTENT [[
#pragma once
// Made by the build (tools/machine/ConsoleFacts.cmake) from libretro-keys.json and nds/keys.h: the
// libretro joypad button of each console key that has one.
#include "nds/keys.h"

struct JoypadButton {
    unsigned key; // KEYPAD_BITS
    unsigned button;
};
inline constexpr JoypadButton kJoypadButtons[] = {
@cpp@};
// The DeSmuME core's "Lid Close/Open" button, which toggles the lid.
inline constexpr unsigned kDesmumeLidButton = @lid@;
]] @ONLY)
    file(CONFIGURE OUTPUT ${out}/console.mjs CONTENT [[
// Made by the build (tools/machine/ConsoleFacts.cmake) from nds/io.h, nds/keys.h and
// tools/machine/libretro-keys.json.
export const SCREEN_WIDTH = @screen_WIDTH@;
export const SCREEN_HEIGHT = @screen_HEIGHT@;
// Each console key by name: its bit, and the libretro joypad button that presses it in the
// melonDS core (null for none; the lid's is the core's "Close lid", closed while held).
export const KEYS = {
@js@};
]] @ONLY)
endfunction()
