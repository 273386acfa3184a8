# Tests whose cases a program names when CTest runs, as gtest_discover_tests does for GoogleTest:
# a list that lives in the program (the viewer's machines, a browser test's scenarios) is read
# from it, never copied here, and each case is a test of its own that CTest lists, runs alone
# (-R) and reports.
#
#   vexlo_discovered_tests(PREFIX prefix LIST command... RUN command... [MATCH regex]
#                          [PROPERTIES name value ...])
#
# LIST prints a case a line, its first word the case's name; only lines that match MATCH are
# taken. Each becomes test PREFIX<name>, running RUN with the name as its last argument.
# Generator expressions are taken in LIST and RUN. A LIST that fails, or names no case, is a
# failing test PREFIXcases that says so.
function(vexlo_discovered_tests)
    cmake_parse_arguments(PARSE_ARGV 0 D "" "PREFIX;MATCH" "LIST;RUN;PROPERTIES")
    if(D_UNPARSED_ARGUMENTS OR NOT D_PREFIX OR NOT D_LIST OR NOT D_RUN)
        message(FATAL_ERROR "vexlo_discovered_tests: PREFIX, LIST and RUN are required")
    endif()
    if(NOT D_MATCH)
        set(D_MATCH ".")
    endif()
    list(JOIN D_LIST "]==] [==[" list)
    list(JOIN D_RUN "]==] [==[" run)
    set(properties "")
    if(D_PROPERTIES)
        list(JOIN D_PROPERTIES "]==] [==[" joined)
        set(properties "set_tests_properties(\"\${name}\" PROPERTIES [==[${joined}]==])")
    endif()
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${D_PREFIX}cases.cmake)
    file(GENERATE OUTPUT ${script} CONTENT "\
execute_process(COMMAND [==[${list}]==] OUTPUT_VARIABLE listed ERROR_VARIABLE said
                RESULT_VARIABLE failed)
string(REGEX MATCHALL \"[^\\n]+\" rows \"\${listed}\")
set(found 0)
foreach(row IN LISTS rows)
    if(NOT failed AND row MATCHES [==[${D_MATCH}]==] AND row MATCHES \"^([^ ]+)\")
        set(name \"${D_PREFIX}\${CMAKE_MATCH_1}\")
        add_test(\"\${name}\" [==[${run}]==] \"\${CMAKE_MATCH_1}\")
        ${properties}
        math(EXPR found \"\${found} + 1\")
    endif()
endforeach()
if(failed OR found EQUAL 0)
    add_test([==[${D_PREFIX}cases]==] sh -c [==[echo \"$1\"; exit 1]==] -
             \"listing the cases named none (status \${failed}): \${said}\")
endif()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
