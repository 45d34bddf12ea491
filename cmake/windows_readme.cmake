# The README for Windows users: the parts of README.md marked as shared
# (between "<!-- shared: NAME -->" and "<!-- end -->"), put into
# doc/README.windows.txt.in, with the line ends every Notepad shows. One
# source for the text both READMEs hold, so that they cannot drift.
function(numbers_frequency_windows_readme output)
    set(readme ${PROJECT_SOURCE_DIR}/README.md)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${readme} ${PROJECT_SOURCE_DIR}/doc/README.windows.txt.in)
    file(READ ${readme} text)
    foreach(part IN ITEMS about windows messages)
        string(REGEX MATCH "<!-- shared: ${part} -->\n(.*)" rest "${text}")
        string(FIND "${CMAKE_MATCH_1}" "<!-- end -->" end)
        if(NOT rest OR end EQUAL -1)
            message(FATAL_ERROR "README.md has no part marked \"<!-- shared: ${part} -->\" ... \"<!-- end -->\"")
        endif()
        string(SUBSTRING "${CMAKE_MATCH_1}" 0 ${end} shared)
        string(STRIP "${shared}" shared)
        string(TOUPPER ${part} name)
        set(NUMBERS_FREQUENCY_README_${name} "${shared}")
    endforeach()
    string(LENGTH "numbers_frequency ${PROJECT_VERSION} for Windows" titleLength)
    string(REPEAT "=" ${titleLength} NUMBERS_FREQUENCY_README_RULE)
    # configure_file's NEWLINE_STYLE would leave the line ends of what it
    # puts in as they are. A copy rewrites the output only when it changes.
    file(READ ${PROJECT_SOURCE_DIR}/doc/README.windows.txt.in template)
    string(CONFIGURE "${template}" text @ONLY)
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${output}.new "${text}")
    configure_file(${output}.new ${output} COPYONLY)
    file(REMOVE ${output}.new)
endfunction()
