# Read by CPack before it packs. Every date in a package (the entries of the
# archive, and the header of a Windows program that strip rewrites) is taken
# from SOURCE_DATE_EPOCH; left unset, it is the time of the commit being
# packed, so that two builds of one commit give the same bytes. Outside a git
# checkout it is 1980-01-01, the earliest date a ZIP entry can hold.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(commitTime 315532800)
    find_program(NUMBERS_FREQUENCY_GIT git)
    if(NUMBERS_FREQUENCY_GIT)
        execute_process(
            COMMAND ${NUMBERS_FREQUENCY_GIT} -C ${CPACK_NUMBERS_FREQUENCY_SOURCE_DIR} log -1 --format=%ct
            OUTPUT_VARIABLE gitTime OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE gitResult)
        if(gitResult EQUAL 0 AND gitTime MATCHES "^[0-9]+$")
            set(commitTime ${gitTime})
        endif()
    endif()
    set(ENV{SOURCE_DATE_EPOCH} ${commitTime})
endif()
