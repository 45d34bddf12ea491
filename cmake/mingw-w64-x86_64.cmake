# Cross-builds the 64-bit x86 Windows console program with MinGW-w64,
# against msvcrt.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(NUMBERS_FREQUENCY_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
