# The key map once: libretro-keys.json names, for each console key of nds/keys.h, the libretro
# joypad button that presses it; the key bits come from keys.h's table itself. Made at configure
# time, for the DeSmuME core (C++) and for the melonDS core (its frontend in JavaScript):
#   ${out}/libretro_keys.h   kJoypadButtons (KEY_* and button), kDesmumeLidButton
#   ${out}/melonds-keys.json { "A": { "bit": 0, "button": 8 }, ... }, every key of keys.h
function(vexlo_libretro_keys json keys_h out)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${json} ${keys_h})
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
        if(js)
            string(APPEND js ",\n")
        endif()
        string(APPEND js "  \"${name}\": { \"bit\": ${bit}, \"button\": ${button} }")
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
// Made by the build from tools/machine/libretro-keys.json and nds/keys.h: the libretro joypad
// button of each console key that has one.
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
    file(CONFIGURE OUTPUT ${out}/melonds-keys.json CONTENT "{\n@js@\n}\n" @ONLY)
endfunction()
