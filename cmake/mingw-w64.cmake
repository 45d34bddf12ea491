# What the MinGW-w64 toolchain files share: each sets
# NUMBERS_FREQUENCY_MINGW_TRIPLET and CMAKE_SYSTEM_PROCESSOR, then includes
# this. Cross-builds the Windows console program and runs what it builds
# (tests included) under Wine.
set(CMAKE_SYSTEM_NAME Windows)

# Debian names the compilers of each thread model (-posix, -win32); other
# distributions have one, under the plain name. The posix model is taken
# where there is a choice: GoogleTest needs std::mutex, which the win32
# variant of GCC before 13 lacks.
set(triplet ${NUMBERS_FREQUENCY_MINGW_TRIPLET})
find_program(CMAKE_C_COMPILER NAMES ${triplet}-gcc-posix ${triplet}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${triplet}-g++-posix ${triplet}-g++ REQUIRED)
string(REPLACE "ucrt" "" binutilsTriplet ${triplet})
find_program(CMAKE_RC_COMPILER NAMES ${triplet}-windres ${binutilsTriplet}-windres REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's wine runs 32- and 64-bit programs alike where both halves are
# installed, but it starts the 32-bit half whenever that is there, and not
# every x86-64 system runs 32-bit x86 programs. The 64-bit half runs a
# 64-bit program alone: some releases name it wine64, and Debian's keeps it
# beside Wine's libraries. Each Wine is tried, and the first that starts
# runs the programs; the tests name what each said where none did.
get_property(inTryCompile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT inTryCompile AND NOT DEFINED CACHE{WINE_PROGRAM})
    set(wineNames wine)
    if(NOT CMAKE_SYSTEM_PROCESSOR STREQUAL "x86")
        list(APPEND wineNames wine64)
    endif()
    set(wineStarted WINE_PROGRAM-NOTFOUND)
    set(wineRefusals "")
    foreach(wineName IN LISTS wineNames)
        unset(wine)
        find_program(wine NAMES ${wineName} PATHS /usr/lib/wine NO_CACHE)
        if(NOT wine)
            continue()
        endif()
        execute_process(COMMAND ${wine} --version RESULT_VARIABLE wineStatus
            OUTPUT_QUIET ERROR_VARIABLE wineError ERROR_STRIP_TRAILING_WHITESPACE)
        if(wineStatus EQUAL 0)
            set(wineStarted ${wine})
            break()
        endif()
        list(APPEND wineRefusals "${wine} --version: ${wineError}")
    endforeach()
    set(WINE_PROGRAM ${wineStarted} CACHE FILEPATH "The Wine that runs the Windows programs")
    if(NOT WINE_PROGRAM)
        list(JOIN wineRefusals "; " wineRefusals)
        set(NUMBERS_FREQUENCY_WINE_REFUSALS "${wineRefusals}" CACHE INTERNAL "What each Wine said that did not start")
    endif()
endif()
if(WINE_PROGRAM)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE_PROGRAM})
endif()
