# Read by CPack before it packs. The archives are written anew once packed
# (package_normalise.cmake), which takes Python: stop before packing if
# there is none, rather than leave an archive that does not repeat.
if(NOT CPACK_NUMBERS_FREQUENCY_PYTHON)
    message(FATAL_ERROR "Packing needs Python 3, to write the archives so that they repeat byte for byte, "
        "and CMake found none when it configured this build: install python3 (or set Python3_EXECUTABLE) "
        "and configure again.")
endif()

# Every date in a package is taken from SOURCE_DATE_EPOCH, which is set here
# to the time the sources are dated from when the caller sets none.
include(${CPACK_NUMBERS_FREQUENCY_SOURCE_DIR}/cmake/source_date.cmake)
numbers_frequency_source_date(epoch ${CPACK_NUMBERS_FREQUENCY_SOURCE_DIR})
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
