# Read by CPack before it packs, so that what cannot be packed as it should
# be is refused before anything is written.
#
# Once packed, an archive is written anew so that it repeats byte for byte
# (package_normalise.cmake), which takes Python and knows the two archive
# kinds we ship.
if(NOT CPACK_GENERATOR MATCHES "^(TGZ|ZIP)$")
    message(FATAL_ERROR "numbers_frequency is packed as TGZ or ZIP, whose archives are written anew so that "
        "they repeat byte for byte; CPack's ${CPACK_GENERATOR} would not repeat.")
endif()
if(NOT CPACK_NUMBERS_FREQUENCY_PYTHON)
    message(FATAL_ERROR "Packing needs Python 3, to write the archives so that they repeat byte for byte, "
        "and CMake found none when it configured this build: install python3 (or set Python3_EXECUTABLE) "
        "and configure again.")
endif()
# A Windows program linked to a shared runtime needs DLLs that a Windows
# user does not have, and the ZIP would not hold them.
if(CPACK_NUMBERS_FREQUENCY_NEEDS_RUNTIME_DLLS)
    message(FATAL_ERROR "This build links the shared C++ runtime, whose DLLs the ZIP would lack: "
        "configure it with -DNUMBERS_FREQUENCY_STATIC_RUNTIME=ON (as the windows-x86 preset does) to pack it.")
endif()

# Every date in a package is the one the manual page was dated with when
# CMake configured the build (see source_date.cmake).
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_NUMBERS_FREQUENCY_EPOCH})
