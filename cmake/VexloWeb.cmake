# A ROM's web page: the site tools/web/build.sh writes, the ROM run in the melonDS core in the
# visitor's browser. The demo's page (tools/web) and a kit program's (vexlo_web) are built alike.
#
#   vexlo_web(NAME ROM target TITLE text TEXT text KEYS key... [OUTPUT dir])
#
# ROM is a vexlo_rom target; TITLE the page's title and heading; TEXT what the page says of the
# program (a blank line starts a paragraph); KEYS the console keys it takes, each given a button
# by the screens and keyboard keys (A B SELECT START RIGHT LEFT UP DOWN R L X Y). The site is
# written to OUTPUT (default NAME, in the build folder), built with ALL; any static file server
# can serve it (docs/kit.md).
set(VEXLO_WEB_DIR ${CMAKE_CURRENT_LIST_DIR}/../tools/web CACHE INTERNAL "")

# vexlo_web_site(OUTPUT_DIR ROM WORDS MELONDS_DIR PACKER [DEPENDS...]): the command that writes
# the site, with every file it is made of.
function(vexlo_web_site site rom words melonds pack)
    get_filename_component(top ${VEXLO_WEB_DIR}/../.. ABSOLUTE)
    # The site's files as build.sh reads them; a change to the list configures again.
    set(list ${top}/tools/web/site-files.txt)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
    file(STRINGS ${list} files REGEX "^[^#]")
    list(TRANSFORM files PREPEND ${top}/)
    add_custom_command(OUTPUT ${site}/index.html
        COMMAND sh ${top}/tools/web/build.sh ${site} ${rom} ${pack} ${melonds} ${words}
        DEPENDS ${ARGN} ${rom} ${words} ${files} ${list}
                ${top}/tools/web/build.sh ${top}/tools/web/page_words.py
                ${top}/tools/web/index.html ${top}/tools/web/licences.html
                ${top}/tools/machine/fetch.sh ${top}/tools/machine/pin.mjs
                ${top}/tools/facts/console_facts.sh
        COMMENT "Building the web page in ${site}"
        VERBATIM)
endfunction()

# A site is replaced whole at every build: never where it would take a folder of the project's
# or the kit's with it. The source and build folders (the project's and this one's), the kit's
# checkout, and every folder above one of them are refused, and so is the kit's own build folder
# and anything in it (a page target named vexlo, whose site would be its build folder); build.sh
# also replaces only a folder that is a site of ours.
function(vexlo_refuse_folder_of_others name site)
    cmake_path(NORMAL_PATH site)
    foreach(kept CMAKE_SOURCE_DIR CMAKE_BINARY_DIR CMAKE_CURRENT_SOURCE_DIR CMAKE_CURRENT_BINARY_DIR
                 VEXLO_KIT_DIR VEXLO_KIT_BINARY_DIR)
        set(folder ${${kept}})
        cmake_path(NORMAL_PATH folder)
        cmake_path(IS_PREFIX site ${folder} NORMALIZE above)
        if(above)
            message(FATAL_ERROR "vexlo_web(${name}): OUTPUT ${site} is ${folder} or a folder above "
                                "it, which the site would replace: name a folder of its own, as "
                                "OUTPUT web")
        endif()
    endforeach()
    # The kit's build folder, where it is not this build's own (a project that added the kit).
    cmake_path(IS_PREFIX VEXLO_KIT_BINARY_DIR ${site} NORMALIZE inside)
    if(inside AND NOT VEXLO_KIT_BINARY_DIR STREQUAL CMAKE_BINARY_DIR)
        message(FATAL_ERROR "vexlo_web(${name}): OUTPUT ${site} is in the kit's own build folder "
                            "${VEXLO_KIT_BINARY_DIR}, which it would disturb: name another, as "
                            "OUTPUT web")
    endif()
endfunction()

function(vexlo_web name)
    cmake_parse_arguments(PARSE_ARGV 1 WEB "" "ROM;TITLE;TEXT;OUTPUT" "KEYS")
    # An empty TEXT is a page of no words; an empty anything else means nothing.
    vexlo_refuse_empty_values("vexlo_web(${name})" "ROM;TITLE;OUTPUT;KEYS" "ROM;TITLE;KEYS"
                              "${WEB_KEYWORDS_MISSING_VALUES}" "${ARGV}")
    if(WEB_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "vexlo_web(${name}): unknown arguments: ${WEB_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT DEFINED WEB_ROM OR NOT DEFINED WEB_TITLE OR NOT DEFINED WEB_KEYS)
        message(FATAL_ERROR "vexlo_web(${name}): ROM, TITLE and KEYS are required")
    endif()
    vexlo_rom_file("vexlo_web(${name})" ${WEB_ROM} rom)
    if(WEB_TITLE STREQUAL "" OR WEB_TITLE MATCHES "[\r\n]")
        message(FATAL_ERROR "vexlo_web(${name}): TITLE must be one line, not empty")
    endif()
    if(NOT WEB_OUTPUT)
        set(WEB_OUTPUT ${name})
    endif()
    get_filename_component(site ${WEB_OUTPUT} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_BINARY_DIR})
    vexlo_refuse_folder_of_others(${name} ${site})
    # The words as page_words.py reads them, rewritten only when they change, so that the site is
    # built again only then. The keys are checked there, with the console's names.
    list(JOIN WEB_KEYS " " keys)
    set(words ${CMAKE_CURRENT_BINARY_DIR}/${name}.words)
    file(WRITE ${words}.new "title: ${WEB_TITLE}\nkeys: ${keys}\n\n${WEB_TEXT}\n")
    file(COPY_FILE ${words}.new ${words} ONLY_IF_DIFFERENT)
    file(REMOVE ${words}.new)
    execute_process(COMMAND python3 ${VEXLO_WEB_DIR}/page_words.py --files ${words}
                    RESULT_VARIABLE bad ERROR_VARIABLE said OUTPUT_QUIET)
    if(bad)
        message(FATAL_ERROR "vexlo_web(${name}): ${said}")
    endif()
    # The core where VEXLO_MELONDS_DIR says, else as the checkout's own build installed it, else
    # fetched into this build.
    if(VEXLO_MELONDS_DIR)
        set(melonds ${VEXLO_MELONDS_DIR})
    elseif(EXISTS ${VEXLO_KIT_DIR}/build/host/melonds/ready)
        set(melonds ${VEXLO_KIT_DIR}/build/host/melonds)
    else()
        set(melonds ${CMAKE_BINARY_DIR}/vexlo-melonds)
    endif()
    vexlo_web_site(${site} ${rom} ${words} ${melonds} ${VEXLO_PACK} ${WEB_ROM})
    add_custom_target(${name} ALL DEPENDS ${site}/index.html)
endfunction()
