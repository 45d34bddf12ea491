# The README for Windows users, from doc/README.windows.txt.in: plain text
# with the line ends every Notepad shows, which says which program the ZIP
# holds.
function(numbers_frequency_windows_readme output)
    string(LENGTH "numbers_frequency ${PROJECT_VERSION} for Windows" titleLength)
    string(REPEAT "=" ${titleLength} NUMBERS_FREQUENCY_README_RULE)
    # The end of a paragraph, in two lines, flowed as the text around it is.
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(NUMBERS_FREQUENCY_README_PROGRAM "64-bit program, for 64-bit (x64)")
        set(NUMBERS_FREQUENCY_README_WINDOWS "Windows only.")
    else()
        set(NUMBERS_FREQUENCY_README_PROGRAM "32-bit program, for 32- and 64-bit")
        set(NUMBERS_FREQUENCY_README_WINDOWS "Windows alike.")
    endif()
    configure_file(${PROJECT_SOURCE_DIR}/doc/README.windows.txt.in ${output} @ONLY NEWLINE_STYLE CRLF)
endfunction()
