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

# Debian's wine runs 32- and 64-bit programs alike, where both halves are
# installed; some releases name the 64-bit one apart.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86")
    find_program(WINE_PROGRAM NAMES wine)
else()
    find_program(WINE_PROGRAM NAMES wine wine64)
endif()
if(WINE_PROGRAM)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE_PROGRAM})
endif()
