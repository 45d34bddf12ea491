# Copies into FOLDER the DLLs that the Windows programs PROGRAMS (a list)
# load from the compiler's own folders, DIRECTORIES (a list), read from
# their imports with OBJDUMP. What Windows itself has is left to Wine. Run
# with cmake -P after the programs are linked.
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${OBJDUMP})
file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES ${PROGRAMS}
    DIRECTORIES ${DIRECTORIES}
    RESOLVED_DEPENDENCIES_VAR found
    UNRESOLVED_DEPENDENCIES_VAR ignoredSystemDlls)
file(COPY ${found} DESTINATION ${FOLDER})
