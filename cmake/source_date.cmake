# The time a build is dated from: SOURCE_DATE_EPOCH when the caller sets it
# (to a number of seconds; set but empty counts as unset), else the time of
# the commit the sources come from, else 1980-01-01, the earliest date a ZIP
# entry can hold. An archive made by `git archive` has
# the commit's time written into commit_time.txt (see .gitattributes); a
# checkout has the placeholder there and asks git instead, and configures
# again whenever its HEAD moves, so that a reused tree follows new commits.
function(numbers_frequency_source_date epochVar sourceDir)
    set(epoch 315532800)
    file(STRINGS ${sourceDir}/cmake/commit_time.txt archivedTime LIMIT_COUNT 1)
    if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
        if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
            message(FATAL_ERROR "SOURCE_DATE_EPOCH is \"$ENV{SOURCE_DATE_EPOCH}\": it must be a whole number "
                "of seconds since 1970-01-01 00:00 UTC, or unset.")
        endif()
        set(epoch $ENV{SOURCE_DATE_EPOCH})
    elseif(archivedTime MATCHES "^[0-9]+$")
        set(epoch ${archivedTime})
    else()
        find_package(Git QUIET)
        if(Git_FOUND)
            execute_process(
                COMMAND ${GIT_EXECUTABLE} -C ${sourceDir} log -1 --format=%ct
                OUTPUT_VARIABLE gitTime OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE gitResult)
            if(gitResult EQUAL 0 AND gitTime MATCHES "^[0-9]+$")
                set(epoch ${gitTime})
                numbers_frequency_follow_head(${sourceDir})
            endif()
        endif()
    endif()
    set(${epochVar} ${epoch} PARENT_SCOPE)
endfunction()

# Makes the build configure again when the checkout's HEAD moves: a commit,
# a checkout or a reset writes at least one of these files.
function(numbers_frequency_follow_head sourceDir)
    execute_process(
        COMMAND ${GIT_EXECUTABLE} -C ${sourceDir} symbolic-ref -q HEAD
        OUTPUT_VARIABLE branch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    foreach(name HEAD logs/HEAD packed-refs ${branch})
        execute_process(
            COMMAND ${GIT_EXECUTABLE} -C ${sourceDir} rev-parse --path-format=absolute --git-path ${name}
            OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(path AND EXISTS ${path})
            set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
        endif()
    endforeach()
endfunction()

# The day of an epoch, as YYYY-MM-DD in UTC. string(TIMESTAMP) reads the
# time only from SOURCE_DATE_EPOCH, so it is set for the call alone.
function(numbers_frequency_day dayVar epoch)
    set(hadEpoch FALSE)
    if(DEFINED ENV{SOURCE_DATE_EPOCH})
        set(hadEpoch TRUE)
        set(callersEpoch "$ENV{SOURCE_DATE_EPOCH}")
    endif()
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
    string(TIMESTAMP day "%Y-%m-%d" UTC)
    if(hadEpoch)
        set(ENV{SOURCE_DATE_EPOCH} "${callersEpoch}")
    else()
        unset(ENV{SOURCE_DATE_EPOCH})
    endif()
    set(${dayVar} ${day} PARENT_SCOPE)
endfunction()
