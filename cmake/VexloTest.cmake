# A test of a program as data: its ROM run with a key script, and the pictures it must show at
# chosen frames, kept as PNG files (docs/kit.md, "Testing your program").
#
#   vexlo_rom_test(NAME ROM target [KEYS script] EXPECT frame file.png [frame file.png ...]
#                  [MACHINES machine ...])
#
# ROM is a vexlo_rom target; KEYS a key script as the viewer takes it (keys and touches over
# frames); EXPECT pairs of a frame and the picture of both screens after it, paths from the
# calling folder. One CTest test for each machine (each of the viewer's that boots a ROM, as
# `vexlo-view --list-machines` says, unless MACHINES names others), NAME.MACHINE, labelled vexlo and the machine's name, run in a folder of its own in the
# build, where a difference is drawn. The project calls enable_testing() in its top folder, as
# CTest needs. The viewer is the checkout's build's (make build), or on PATH; set VEXLO_VIEW to
# use another.
if(NOT VEXLO_VIEW)
    find_program(VEXLO_VIEW vexlo-view HINTS ${VEXLO_KIT_DIR}/build/host)
endif()

# The viewer's machines that boot a ROM, from its own table, into out.
function(vexlo_rom_machines out)
    execute_process(COMMAND ${VEXLO_VIEW} --list-machines OUTPUT_VARIABLE listed
                    ERROR_VARIABLE said RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${VEXLO_VIEW} --list-machines failed: ${said}")
    endif()
    string(REGEX MATCHALL "[^\n]+" rows "${listed}")
    set(names "")
    foreach(row ${rows})
        if(row MATCHES "^([^ ]+) .* boots-rom( |$)")
            list(APPEND names ${CMAKE_MATCH_1})
        endif()
    endforeach()
    if(NOT names)
        message(FATAL_ERROR "${VEXLO_VIEW} --list-machines names no machine that boots a ROM")
    endif()
    set(${out} ${names} PARENT_SCOPE)
endfunction()

function(vexlo_rom_test name)
    cmake_parse_arguments(PARSE_ARGV 1 TEST "" "ROM;KEYS" "EXPECT;MACHINES")
    if(TEST_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "vexlo_rom_test(${name}): unknown arguments: ${TEST_UNPARSED_ARGUMENTS}")
    endif()
    vexlo_refuse_empty_values("vexlo_rom_test(${name})" "ROM;KEYS;EXPECT;MACHINES" "ROM;EXPECT"
                              "${TEST_KEYWORDS_MISSING_VALUES}" "${ARGV}")
    if(NOT TEST_ROM OR NOT TEST_EXPECT)
        message(FATAL_ERROR "vexlo_rom_test(${name}): ROM and EXPECT are required")
    endif()
    vexlo_rom_file("vexlo_rom_test(${name})" ${TEST_ROM} rom)
    if(NOT VEXLO_VIEW)
        message(FATAL_ERROR "vexlo_rom_test(${name}): no vexlo-view: run `make build` in "
                            "${VEXLO_KIT_DIR}, or set VEXLO_VIEW to the viewer's path")
    endif()
    list(LENGTH TEST_EXPECT count)
    math(EXPR odd "${count} % 2")
    if(odd)
        message(FATAL_ERROR "vexlo_rom_test(${name}): EXPECT takes pairs of a frame and a picture "
                            "(EXPECT 10 start.png 40 after-a.png)")
    endif()
    set(expect "")
    math(EXPR last "${count} - 1")
    foreach(i RANGE 0 ${last} 2)
        math(EXPR j "${i} + 1")
        list(GET TEST_EXPECT ${i} frame)
        list(GET TEST_EXPECT ${j} picture)
        if(NOT frame MATCHES "^[0-9]+$")
            message(FATAL_ERROR "vexlo_rom_test(${name}): EXPECT's frame '${frame}' is not a whole "
                                "number from 0 (EXPECT 10 start.png)")
        endif()
        get_filename_component(picture ${picture} ABSOLUTE)
        if(IS_DIRECTORY ${picture})
            message(FATAL_ERROR "vexlo_rom_test(${name}): EXPECT's picture ${picture} is a folder: "
                                "name a PNG file (EXPECT 10 start.png)")
        endif()
        list(APPEND expect --expect ${frame}:${picture})
    endforeach()
    if(NOT TEST_MACHINES)
        vexlo_rom_machines(TEST_MACHINES)
    endif()
    # A script is one argument, as given.
    set(keys "")
    if(DEFINED TEST_KEYS)
        string(REPLACE ";" "$<SEMICOLON>" script "${TEST_KEYS}")
        set(keys --keys ${script})
    endif()
    foreach(machine ${TEST_MACHINES})
        set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name}.${machine})
        file(MAKE_DIRECTORY ${dir})
        add_test(NAME ${name}.${machine}
                 COMMAND ${VEXLO_VIEW} ${rom} --machine ${machine} ${keys} ${expect} --diff ${dir}
                 WORKING_DIRECTORY ${dir})
        set_tests_properties(${name}.${machine} PROPERTIES LABELS "vexlo;${machine}")
    endforeach()
endfunction()
