# The time a build is dated from: SOURCE_DATE_EPOCH when the caller sets it,
# else the time of the commit the sources come from, else 1980-01-01, the
# earliest date a ZIP entry can hold. An archive made by `git archive` has
# the commit's time written into commit_time.txt (see .gitattributes); a
# checkout has the placeholder there and asks git instead.
function(numbers_frequency_source_date epochVar sourceDir)
    set(epoch 315532800)
    file(STRINGS ${sourceDir}/cmake/commit_time.txt archivedTime LIMIT_COUNT 1)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        set(epoch $ENV{SOURCE_DATE_EPOCH})
    elseif(archivedTime MATCHES "^[0-9]+$")
        set(epoch ${archivedTime})
    else()
        find_program(NUMBERS_FREQUENCY_GIT git)
        if(NUMBERS_FREQUENCY_GIT)
            execute_process(
                COMMAND ${NUMBERS_FREQUENCY_GIT} -C ${sourceDir} log -1 --format=%ct
                OUTPUT_VARIABLE gitTime OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE gitResult)
            if(gitResult EQUAL 0 AND gitTime MATCHES "^[0-9]+$")
                set(epoch ${gitTime})
            endif()
        endif()
    endif()
    set(${epochVar} ${epoch} PARENT_SCOPE)
endfunction()

# The day of that time, as YYYY-MM-DD in UTC. string(TIMESTAMP) reads the
# time only from SOURCE_DATE_EPOCH, so it is set for the call alone.
function(numbers_frequency_source_day dayVar sourceDir)
    numbers_frequency_source_date(epoch ${sourceDir})
    set(hadEpoch FALSE)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        set(hadEpoch TRUE)
    endif()
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
    string(TIMESTAMP day "%Y-%m-%d" UTC)
    if(NOT hadEpoch)
        unset(ENV{SOURCE_DATE_EPOCH})
    endif()
    set(${dayVar} ${day} PARENT_SCOPE)
endfunction()
