# Run by CPack on each package it has made, before it writes the checksum:
# writes the archive anew so that its bytes depend on its contents and the
# commit's date alone (see normalise_archive.py).
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    execute_process(
        COMMAND ${CPACK_NUMBERS_FREQUENCY_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/normalise_archive.py
                --epoch $ENV{SOURCE_DATE_EPOCH} ${package}
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
