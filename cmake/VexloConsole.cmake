# How a program for either processor of the console is built and packed into a ROM, written once:
# the demo, the start-up robustness ROMs, the benchmark ROMs and the programs other projects
# build with the kit (docs/kit.md) all go through these.
#
#   vexlo_arm9_program(NAME SOURCES... [LAYER target] [ENTRY symbol])
#   vexlo_arm7_program(NAME SOURCES...)
#   vexlo_rom(NAME ARM9 target [ARM7 target] OUTPUT file [TITLE text] [BANNER_TITLE text]
#             [ICON png] [GAME_CODE code] [LOGO file])
#
# An ARM9 program (C or C++) links against a platform layer (vexlo-console unless LAYER says
# otherwise) and platform/console/arm9.ld; an ARM7 program against platform/console/arm7/arm7.ld
# (both through the C preprocessor). vexlo_rom packs two programs, the ARM9's and (unless ARM7
# names another) the companion vexlo-arm7, with the host build's vexlo-pack (VEXLO_PACK), taking
# what the packer takes: TITLE (the header's, at most 12 ASCII characters), BANNER_TITLE (the
# menu's title, subtitle and maker, split by ';'), ICON (a 32x32 PNG), GAME_CODE (4 capitals or
# digits) and LOGO (the console maker's 156 bytes, which only you can supply). The ROM is built
# with ALL. vexlo_web (cmake/VexloWeb.cmake) makes a web page for such a ROM.
# Every path from this file's checkout, so that another project can add it (add_subdirectory);
# what the functions read is in the cache, for they run in the calling project's folders.
get_filename_component(dir ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(VEXLO_KIT_DIR ${dir} CACHE INTERNAL "the vexlo checkout the kit is from")
# Where the kit itself builds: a site there would replace the kit's own build.
set(VEXLO_KIT_BINARY_DIR ${CMAKE_CURRENT_BINARY_DIR} CACHE INTERNAL "")
set(VEXLO_CONSOLE_DIR ${VEXLO_KIT_DIR}/platform/console CACHE INTERNAL "")
# The console code is freestanding C++: no header and no library of the C++ standard library
# (Debian's libstdc++-arm-none-eabi-newlib is 313 MB to download), only newlib's C headers and
# memset; -nostdinc++ keeps it so, and the programs link through the C driver. C programs take
# the same flags but those that only C++ knows. A project that names no build type gets -O2 for
# its programs, the layer and the companion, as the build by hand does: unoptimised, a full
# redraw takes more than a frame. At -O1 and above GCC writes a memset, memcpy or memmove of a
# small size it knows as stores of its own, bytes among them, which VRAM, palette RAM and OAM drop:
# -fno-builtin-* keeps every such call a call of the kit's VRAM-safe routines (platform/console/
# memory.s). Loops it turns into calls of them are calls still.
set(VEXLO_CONSOLE_FLAGS -marm -ffunction-sections -fdata-sections -fno-exceptions $<$<CONFIG:>:-O2>
    -fno-builtin-memset -fno-builtin-memcpy -fno-builtin-memmove
    -fno-unwind-tables -fno-asynchronous-unwind-tables
    $<$<COMPILE_LANGUAGE:CXX>:-fno-rtti -fno-threadsafe-statics -nostdinc++>
    CACHE INTERNAL "")
set(VEXLO_CONSOLE_LINK -nostartfiles -Wl,--gc-sections -Wl,--no-warn-rwx-segments CACHE INTERNAL "")
set(VEXLO_ARM9_CPU -mcpu=arm946e-s CACHE INTERNAL "")
set(VEXLO_ARM7_CPU -mcpu=arm7tdmi CACHE INTERNAL "")

# The linker scripts take their addresses from nds/memory_map.h through the C preprocessor.
set(VEXLO_LINKER_SCRIPTS ${CMAKE_CURRENT_BINARY_DIR}/linker-scripts CACHE INTERNAL "")
set(scripts "")
foreach(script arm9.ld arm7/arm7.ld)
    get_filename_component(leaf ${script} NAME)
    add_custom_command(OUTPUT ${VEXLO_LINKER_SCRIPTS}/${leaf}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${VEXLO_LINKER_SCRIPTS}
        COMMAND ${CMAKE_C_COMPILER} -E -P -undef -x c -I${VEXLO_KIT_DIR}/platform/include
                ${VEXLO_CONSOLE_DIR}/${script} -o ${VEXLO_LINKER_SCRIPTS}/${leaf}
        DEPENDS ${VEXLO_CONSOLE_DIR}/${script} ${VEXLO_KIT_DIR}/platform/include/nds/memory_map.h
        COMMENT "Preprocessing ${leaf}"
        VERBATIM)
    list(APPEND scripts ${VEXLO_LINKER_SCRIPTS}/${leaf})
endforeach()
add_custom_target(linker-scripts DEPENDS ${scripts})

function(vexlo_console_program name cpu script)
    add_dependencies(${name} linker-scripts)
    # The kit's headers are C++20, as the build by hand says; a project's own standard holds.
    if(NOT DEFINED CMAKE_CXX_STANDARD)
        set_target_properties(${name} PROPERTIES CXX_STANDARD 20 CXX_STANDARD_REQUIRED ON
                                                 CXX_EXTENSIONS OFF)
    endif()
    set_target_properties(${name} PROPERTIES SUFFIX ".elf" LINK_DEPENDS ${script}
                                             LINKER_LANGUAGE C)
    target_compile_options(${name} PRIVATE ${cpu} ${VEXLO_CONSOLE_FLAGS})
    # The script by its name in a link directory: CMake escapes a '$' in a folder's name twice in
    # link options, but rightly in link directories. For that reason a map in such a folder is
    # written where the link runs, not beside the program.
    get_filename_component(scripts ${script} DIRECTORY)
    get_filename_component(leaf ${script} NAME)
    target_link_directories(${name} PRIVATE ${scripts})
    set(map $<TARGET_FILE_DIR:${name}>/${name}.map)
    if(CMAKE_BINARY_DIR MATCHES "[$]")
        set(map ${name}.map)
    endif()
    target_link_options(${name} PRIVATE ${cpu} ${VEXLO_CONSOLE_LINK} -T ${leaf} -Wl,-Map=${map})
endfunction()

# Every program links through the C driver, in the calling project's folder.
macro(vexlo_require_c_linker name)
    if(NOT CMAKE_C_LINK_EXECUTABLE)
        message(FATAL_ERROR "${name}: console programs link through the C compiler driver: enable "
                            "C in your project, as project(NAME LANGUAGES C CXX)")
    endif()
endmacro()

# A C++ source in a project that enabled only C would fail on a variable of CMake's own, which
# only a project (the calling one, not vexlo's) that enables C++ sets.
function(vexlo_require_languages name)
    foreach(source ${ARGN})
        if(source MATCHES "\\.(cpp|cc|cxx|C|c\\+\\+)$" AND NOT CMAKE_CXX_COMPILE_OBJECT)
            message(FATAL_ERROR "${name}: ${source} is C++, and the project has not enabled C++: "
                                "enable it, as project(NAME LANGUAGES C CXX)")
        endif()
    endforeach()
endfunction()

function(vexlo_arm9_program name)
    vexlo_require_c_linker(${name})
    cmake_parse_arguments(PROGRAM "" "LAYER;ENTRY" "" ${ARGN})
    if(NOT PROGRAM_LAYER)
        set(PROGRAM_LAYER vexlo-console)
    endif()
    vexlo_require_languages(${name} ${PROGRAM_UNPARSED_ARGUMENTS})
    add_executable(${name} ${PROGRAM_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${PROGRAM_LAYER})
    vexlo_console_program(${name} "${VEXLO_ARM9_CPU}" ${VEXLO_LINKER_SCRIPTS}/arm9.ld)
    if(PROGRAM_ENTRY)
        target_link_options(${name} PRIVATE -Wl,--entry=${PROGRAM_ENTRY})
    endif()
endfunction()

function(vexlo_arm7_program name)
    vexlo_require_c_linker(${name})
    vexlo_require_languages(${name} ${ARGN})
    add_executable(${name} ${ARGN})
    target_include_directories(${name} PRIVATE ${VEXLO_CONSOLE_DIR}/include
                                               ${VEXLO_CONSOLE_DIR}/arm7/include)
    target_link_libraries(${name} PRIVATE vexlo-platform-api)
    target_compile_definitions(${name} PRIVATE ARM7)
    vexlo_console_program(${name} "${VEXLO_ARM7_CPU}" ${VEXLO_LINKER_SCRIPTS}/arm7.ld)
endfunction()

# The packer is the host build's: passed down by this tree's own host build, else found in the
# checkout's build (make build) or on PATH.
if(NOT VEXLO_PACK)
    find_program(VEXLO_PACK vexlo-pack HINTS ${VEXLO_KIT_DIR}/build/host)
endif()

# A keyword given no value, where it would leave the default without a word: one with nothing
# after it (missing, cmake_parse_arguments's KEYWORDS_MISSING_VALUES), or an empty string after
# it, which cmake_parse_arguments drops (before CMake 3.31), found in the arguments as given
# (quoted, so that the empty ones are kept). Refused in the caller's words; a required keyword
# has no default to leave it out for.
function(vexlo_refuse_empty_values caller keywords required missing arguments)
    set(empty "")
    # Only the keywords that must have a value: another may be left empty on purpose.
    foreach(keyword IN LISTS missing)
        if(keyword IN_LIST keywords)
            list(APPEND empty ${keyword})
        endif()
    endforeach()
    set(previous "")
    foreach(argument IN LISTS arguments)
        if(previous IN_LIST keywords AND argument STREQUAL "")
            list(APPEND empty ${previous})
        endif()
        set(previous "${argument}")
    endforeach()
    list(REMOVE_DUPLICATES empty)
    foreach(keyword IN LISTS empty)
        set(fix "give it one")
        if(NOT keyword IN_LIST required)
            set(fix "give it one, or leave ${keyword} out for the default")
        endif()
        message(FATAL_ERROR "${caller}: ${keyword} is given no value (an empty string, or a "
                            "variable that is not set): ${fix}")
    endforeach()
endfunction()

# The picture converter is the host build's too, found as the packer is.
if(NOT VEXLO_TILES)
    find_program(VEXLO_TILES vexlo-tiles HINTS ${VEXLO_KIT_DIR}/build/host)
endif()

# vexlo_tiles(TARGET NAME PICTURE png BACKGROUND | SPRITE WxH [COLOURS 16|256] [PALETTE 0-15]):
# the picture as tiles, a palette and a map (BACKGROUND; PALETTE the one of the engine's 16 its map
# names) or a sheet of frames (SPRITE), linked into TARGET with NAME.h on its include path
# (vexlo-tiles says what each holds). Made again when the picture changes.
function(vexlo_tiles target name)
    cmake_parse_arguments(PARSE_ARGV 2 TILES "BACKGROUND" "PICTURE;SPRITE;COLOURS;PALETTE" "")
    set(caller "vexlo_tiles(${target} ${name})")
    if(TILES_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "${caller}: unknown arguments: ${TILES_UNPARSED_ARGUMENTS}")
    endif()
    vexlo_refuse_empty_values("${caller}" "PICTURE;SPRITE;COLOURS;PALETTE" "PICTURE;SPRITE"
                              "${TILES_KEYWORDS_MISSING_VALUES}" "${ARGV}")
    if(NOT TARGET "${target}")
        message(FATAL_ERROR "${caller}: '${target}' is no target: name the program the tiles go "
                            "into, as vexlo_arm9_program made it, before this call")
    endif()
    if(NOT name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
        message(FATAL_ERROR "${caller}: '${name}' is no C name, which the arrays are named by")
    endif()
    if(NOT TILES_PICTURE)
        message(FATAL_ERROR "${caller}: PICTURE, the PNG, is required")
    endif()
    if(TILES_BACKGROUND AND DEFINED TILES_SPRITE OR NOT TILES_BACKGROUND AND NOT DEFINED TILES_SPRITE)
        message(FATAL_ERROR "${caller}: name one of BACKGROUND or SPRITE WxH")
    endif()
    if(NOT VEXLO_TILES)
        message(FATAL_ERROR "${caller}: no vexlo-tiles: run `make build` in ${VEXLO_KIT_DIR}, or "
                            "set VEXLO_TILES to the converter's path")
    endif()
    vexlo_input_file("${caller}" PICTURE "${TILES_PICTURE}" "name the PNG where it is"
                     TILES_PICTURE)
    # What the converter would refuse, said now rather than at the first build.
    if(DEFINED TILES_SPRITE AND NOT TILES_SPRITE MATCHES "^[0-9]+x[0-9]+$")
        message(FATAL_ERROR "${caller}: SPRITE '${TILES_SPRITE}' is no WxH (16x16, say)")
    endif()
    if(DEFINED TILES_COLOURS AND NOT TILES_COLOURS MATCHES "^(16|256)$")
        message(FATAL_ERROR "${caller}: COLOURS '${TILES_COLOURS}' is neither 16 nor 256")
    endif()
    if(DEFINED TILES_PALETTE AND NOT TILES_PALETTE MATCHES "^([0-9]|1[0-5])$")
        message(FATAL_ERROR "${caller}: PALETTE '${TILES_PALETTE}' is none of the 16, 0 to 15")
    endif()
    if(TILES_BACKGROUND)
        set(kind --background)
    else()
        set(kind --sprite ${TILES_SPRITE})
    endif()
    foreach(option COLOURS PALETTE)
        if(DEFINED TILES_${option})
            string(TOLOWER ${option} flag)
            list(APPEND kind --${flag} ${TILES_${option}})
        endif()
    endforeach()
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/vexlo-tiles/${target})
    add_custom_command(OUTPUT ${dir}/${name}.c ${dir}/${name}.h
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND ${VEXLO_TILES} ${TILES_PICTURE} --name ${name} --output-dir ${dir} ${kind}
        DEPENDS ${TILES_PICTURE} ${VEXLO_TILES}
        COMMENT "Turning ${TILES_PICTURE} into tiles (${name})"
        VERBATIM)
    target_sources(${target} PRIVATE ${dir}/${name}.c)
    target_include_directories(${target} PRIVATE ${dir})
endfunction()

# A file a function reads, as its caller's keyword names it: refused when the project configures,
# with what to do (hint), if it cannot be passed as one path (a ';'), is a folder, or is neither
# there nor made by the build; else the build would stop on ninja's "missing and no known rule"
# or on the tool's own message, naming no line. Its absolute path in out.
function(vexlo_input_file caller keyword path hint out)
    if(path MATCHES ";")
        message(FATAL_ERROR "${caller}: the ${keyword} path ${path} holds a ';', which CMake "
                            "cannot pass as one path: rename or move it")
    endif()
    get_filename_component(path "${path}" ABSOLUTE)
    get_source_file_property(made "${path}" GENERATED)
    if(IS_DIRECTORY "${path}")
        message(FATAL_ERROR "${caller}: the ${keyword} ${path} is a folder, not a file: name the "
                            "file, or ${hint}")
    elseif(NOT EXISTS "${path}" AND NOT made)
        message(FATAL_ERROR "${caller}: the ${keyword} ${path} does not exist: make it, or ${hint}")
    endif()
    set(${out} "${path}" PARENT_SCOPE)
endfunction()

function(vexlo_rom name)
    # PARSE_ARGV keeps the ';'s of a banner title inside its one argument.
    cmake_parse_arguments(PARSE_ARGV 1 ROM "" "ARM9;ARM7;OUTPUT;TITLE;BANNER_TITLE;ICON;GAME_CODE;LOGO"
                          "")
    if(ROM_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "vexlo_rom(${name}): unknown arguments: ${ROM_UNPARSED_ARGUMENTS}")
    endif()
    # An empty value, or a variable that is not set, would leave the ROM the demo's own title,
    # banner or icon without a word.
    vexlo_refuse_empty_values("vexlo_rom(${name})"
                              "ARM9;ARM7;OUTPUT;TITLE;BANNER_TITLE;ICON;GAME_CODE;LOGO" "ARM9;OUTPUT"
                              "${ROM_KEYWORDS_MISSING_VALUES}" "${ARGV}")
    if(NOT ROM_ARM9 OR NOT ROM_OUTPUT)
        message(FATAL_ERROR "vexlo_rom(${name}): ARM9 and OUTPUT are required")
    endif()
    if(ROM_OUTPUT MATCHES "/$")
        message(FATAL_ERROR "vexlo_rom(${name}): OUTPUT ${ROM_OUTPUT} names a folder: name the "
                            "ROM's file, as OUTPUT ${ROM_OUTPUT}/${name}.nds")
    endif()
    if(ROM_OUTPUT MATCHES ";")
        message(FATAL_ERROR "vexlo_rom(${name}): the OUTPUT path ${ROM_OUTPUT} holds a ';', "
                            "which CMake cannot pass as one path: rename or move it")
    endif()
    if(NOT VEXLO_PACK)
        message(FATAL_ERROR "vexlo_rom(${name}): no vexlo-pack: run `make build` in ${VEXLO_KIT_DIR}, "
                            "or set VEXLO_PACK to the packer's path")
    endif()
    if(NOT ROM_ARM7)
        set(ROM_ARM7 vexlo-arm7)
    endif()
    # What the packer would refuse, said now rather than at the first build. A line break would
    # also break the build file itself.
    foreach(text TITLE BANNER_TITLE GAME_CODE)
        if(DEFINED ROM_${text} AND ROM_${text} MATCHES "[\r\n]")
            message(FATAL_ERROR "vexlo_rom(${name}): ${text} holds a line break; the banner's "
                                "lines are split by ';' (title;subtitle;maker)")
        endif()
    endforeach()
    if(DEFINED ROM_GAME_CODE AND NOT ROM_GAME_CODE MATCHES "^([A-Z0-9][A-Z0-9][A-Z0-9][A-Z0-9]|####)$")
        message(FATAL_ERROR "vexlo_rom(${name}): GAME_CODE '${ROM_GAME_CODE}' is not 4 capitals or "
                            "digits (as HMGA), or \"####\" for homebrew's (quoted: CMake takes a "
                            "bare # for a comment)")
    endif()
    if(DEFINED ROM_TITLE)
        string(LENGTH "${ROM_TITLE}" length)
        if(length GREATER 12 OR NOT ROM_TITLE MATCHES "^[ -~]*$")
            message(FATAL_ERROR "vexlo_rom(${name}): TITLE '${ROM_TITLE}' is not at most 12 "
                                "printable ASCII characters")
        endif()
        string(TOUPPER "${ROM_TITLE}" upper)
        if(NOT upper STREQUAL ROM_TITLE)
            message(WARNING "vexlo_rom(${name}): TITLE '${ROM_TITLE}' goes into the header upper "
                            "case, as '${upper}' (a header's title is): write TITLE ${upper}")
        endif()
    endif()
    get_filename_component(output ${ROM_OUTPUT} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
    if(IS_DIRECTORY ${output})
        message(FATAL_ERROR "vexlo_rom(${name}): OUTPUT ${output} is a folder: name the ROM's "
                            "file, as OUTPUT ${ROM_OUTPUT}/${name}.nds")
    endif()
    set(options "")
    set(inputs "")
    # Every argument as given: a title of NO, OFF or 0 is a title (if(DEFINED), not if()); each a
    # single argument to the packer, its ';'s kept in it, and a '$' a '$' (the command's arguments
    # are generator expressions: "$<TARGET_FILE:x>" would be the file's path).
    foreach(text TITLE BANNER_TITLE GAME_CODE)
        if(DEFINED ROM_${text})
            string(TOLOWER ${text} option)
            string(REPLACE "_" "-" option ${option})
            string(REPLACE "$" "$<1:$>" value "${ROM_${text}}")
            string(REPLACE ";" "$<SEMICOLON>" value "${value}")
            list(APPEND options --${option} "${value}")
        endif()
    endforeach()
    set(ICON_without "leave ICON out for the kit's own icon")
    set(LOGO_without "leave LOGO out (emulators boot without it)")
    foreach(file ICON LOGO)
        if(DEFINED ROM_${file})
            vexlo_input_file("vexlo_rom(${name})" ${file} "${ROM_${file}}" "${${file}_without}"
                             path)
            string(TOLOWER ${file} option)
            list(APPEND options --${option} ${path})
            list(APPEND inputs ${path})
        endif()
    endforeach()
    get_filename_component(dir ${output} DIRECTORY)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND ${VEXLO_PACK} --arm9 $<TARGET_FILE:${ROM_ARM9}> --arm7 $<TARGET_FILE:${ROM_ARM7}>
                -o ${output} ${options}
        DEPENDS ${ROM_ARM9} ${ROM_ARM7} ${VEXLO_PACK} ${inputs}
        COMMENT "Packing ${output}"
        VERBATIM)
    add_custom_target(${name} ALL DEPENDS ${output})
    set_target_properties(${name} PROPERTIES VEXLO_ROM_FILE ${output})
endfunction()

# The ROM file of target, a vexlo_rom's NAME, into out: for the functions that take a ROM
# (vexlo_web, vexlo_rom_test), refused in the caller's words where target is none.
function(vexlo_rom_file caller target out)
    if(NOT TARGET ${target})
        message(FATAL_ERROR "${caller}: ROM ${target} is no target (a vexlo_rom's NAME)")
    endif()
    get_target_property(rom ${target} VEXLO_ROM_FILE)
    if(NOT rom)
        message(FATAL_ERROR "${caller}: ${target} is not made by vexlo_rom")
    endif()
    set(${out} ${rom} PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/VexloWeb.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/VexloTest.cmake)
