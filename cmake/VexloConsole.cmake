# How a program for either processor of the console is built and packed into a ROM, written once:
# the demo, the start-up robustness ROMs and the benchmark ROMs all go through these.
#
#   vexlo_arm9_program(NAME SOURCES... [LAYER target] [ENTRY symbol])
#   vexlo_arm7_program(NAME SOURCES...)
#   vexlo_rom(NAME ARM9 target ARM7 target OUTPUT file [TITLE text])
#
# An ARM9 program links against a platform layer (vexlo-console unless LAYER says otherwise) and
# platform/console/arm9.ld; an ARM7 program against platform/console/arm7/arm7.ld (both through
# the C preprocessor). vexlo_rom packs
# two programs with the host build's vexlo-pack (VEXLO_PACK) and builds the ROM with ALL.
# Every path from this file's checkout, so that another project can add it (add_subdirectory).
get_filename_component(VEXLO_DIR ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(VEXLO_CONSOLE_DIR ${VEXLO_DIR}/platform/console)
# The console code is freestanding C++: no header and no library of the C++ standard library
# (Debian's libstdc++-arm-none-eabi-newlib is 313 MB to download), only newlib's C headers and
# memset; -nostdinc++ keeps it so, and the programs link through the C driver.
set(VEXLO_CONSOLE_FLAGS -marm -ffunction-sections -fdata-sections -fno-exceptions -fno-rtti
    -fno-unwind-tables -fno-asynchronous-unwind-tables -fno-threadsafe-statics
    $<$<COMPILE_LANGUAGE:CXX>:-nostdinc++>)
set(VEXLO_CONSOLE_LINK -nostartfiles -Wl,--gc-sections -Wl,--no-warn-rwx-segments)
set(VEXLO_ARM9_CPU -mcpu=arm946e-s)
set(VEXLO_ARM7_CPU -mcpu=arm7tdmi)

# The linker scripts take their addresses from nds/memory_map.h through the C preprocessor.
set(VEXLO_LINKER_SCRIPTS ${CMAKE_CURRENT_BINARY_DIR}/linker-scripts)
set(scripts "")
foreach(script arm9.ld arm7/arm7.ld)
    get_filename_component(leaf ${script} NAME)
    add_custom_command(OUTPUT ${VEXLO_LINKER_SCRIPTS}/${leaf}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${VEXLO_LINKER_SCRIPTS}
        COMMAND ${CMAKE_C_COMPILER} -E -P -undef -x c -I${VEXLO_DIR}/platform/include
                ${VEXLO_CONSOLE_DIR}/${script} -o ${VEXLO_LINKER_SCRIPTS}/${leaf}
        DEPENDS ${VEXLO_CONSOLE_DIR}/${script} ${VEXLO_DIR}/platform/include/nds/memory_map.h
        COMMENT "Preprocessing ${leaf}")
    list(APPEND scripts ${VEXLO_LINKER_SCRIPTS}/${leaf})
endforeach()
add_custom_target(linker-scripts DEPENDS ${scripts})

function(vexlo_console_program name cpu script)
    add_dependencies(${name} linker-scripts)
    set_target_properties(${name} PROPERTIES SUFFIX ".elf" LINK_DEPENDS ${script}
                                             LINKER_LANGUAGE C)
    target_compile_options(${name} PRIVATE ${cpu} ${VEXLO_CONSOLE_FLAGS})
    target_link_options(${name} PRIVATE ${cpu} ${VEXLO_CONSOLE_LINK} -T ${script}
                        -Wl,-Map=$<TARGET_FILE_DIR:${name}>/${name}.map)
endfunction()

function(vexlo_arm9_program name)
    cmake_parse_arguments(PROGRAM "" "LAYER;ENTRY" "" ${ARGN})
    if(NOT PROGRAM_LAYER)
        set(PROGRAM_LAYER vexlo-console)
    endif()
    add_executable(${name} ${PROGRAM_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${PROGRAM_LAYER})
    vexlo_console_program(${name} "${VEXLO_ARM9_CPU}" ${VEXLO_LINKER_SCRIPTS}/arm9.ld)
    if(PROGRAM_ENTRY)
        target_link_options(${name} PRIVATE -Wl,--entry=${PROGRAM_ENTRY})
    endif()
endfunction()

function(vexlo_arm7_program name)
    add_executable(${name} ${ARGN})
    target_include_directories(${name} PRIVATE ${VEXLO_CONSOLE_DIR}/include
                                               ${VEXLO_CONSOLE_DIR}/arm7/include)
    target_link_libraries(${name} PRIVATE vexlo-platform-api)
    target_compile_definitions(${name} PRIVATE ARM7)
    vexlo_console_program(${name} "${VEXLO_ARM7_CPU}" ${VEXLO_LINKER_SCRIPTS}/arm7.ld)
endfunction()

function(vexlo_rom name)
    cmake_parse_arguments(ROM "" "ARM9;ARM7;OUTPUT;TITLE" "" ${ARGN})
    if(NOT VEXLO_PACK)
        return()
    endif()
    if(NOT ROM_TITLE)
        set(ROM_TITLE VEXLO)
    endif()
    get_filename_component(dir ${ROM_OUTPUT} DIRECTORY)
    add_custom_command(OUTPUT ${ROM_OUTPUT}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
        COMMAND ${VEXLO_PACK} --arm9 $<TARGET_FILE:${ROM_ARM9}> --arm7 $<TARGET_FILE:${ROM_ARM7}>
                -o ${ROM_OUTPUT} --title ${ROM_TITLE}
        DEPENDS ${ROM_ARM9} ${ROM_ARM7} ${VEXLO_PACK}
        COMMENT "Packing ${ROM_OUTPUT}")
    add_custom_target(${name} ALL DEPENDS ${ROM_OUTPUT})
endfunction()
