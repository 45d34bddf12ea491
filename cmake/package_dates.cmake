# Read by CPack before it packs. The archives are written anew once packed
# (package_normalise.cmake), which takes Python: stop before packing if
# there is none, rather than leave an archive that does not repeat.
if(NOT CPACK_NUMBERS_FREQUENCY_PYTHON)
    message(FATAL_ERROR "Packing needs Python 3, to write the archives so that they repeat byte for byte, "
        "and CMake found none when it configured this build: install python3 (or set Python3_EXECUTABLE) "
        "and configure again.")
endif()

# Every date in a package is the one the manual page was dated with when
# CMake configured the build (see source_date.cmake).
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_NUMBERS_FREQUENCY_EPOCH})
