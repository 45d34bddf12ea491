# The hardening distributions and Windows give their programs, added to
# project_options per compiler and target. The Visual C++ defaults (/GS,
# /DYNAMICBASE, /NXCOMPAT) already give what MSVC has of it.
set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)

if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    target_compile_options(project_options INTERFACE -fstack-protector-strong)
    target_compile_definitions(project_options INTERFACE _GLIBCXX_ASSERTIONS)
endif()

if(MINGW)
    # MinGW-w64 fortifies up to level 2, with the checks in libssp, which the
    # stack protector links in (and with it ADVAPI32.dll, for the canary's
    # seed). A Windows user has no MinGW DLLs, so everything is linked in.
    # The linker's clock stays out of the header so that builds repeat.
    target_compile_options(project_options INTERFACE
        $<${optimised}:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
    target_link_options(project_options INTERFACE
        -fstack-protector-strong -static
        -Wl,--dynamicbase,--nxcompat,--tsaware,--no-insert-timestamp)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$" AND NOT APPLE)
    # glibc warns about fortification without optimisation, and warnings are
    # errors, so only optimised builds get it. Control-flow protection is an
    # x86 feature; elsewhere the compilers reject it.
    target_compile_options(project_options INTERFACE
        -fPIE -fstack-clash-protection
        $<${optimised}:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3>)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i[3-6]86)$")
        target_compile_options(project_options INTERFACE -fcf-protection)
    endif()
    target_link_options(project_options INTERFACE -Wl,-z,relro,-z,now,-z,noexecstack)
    # A static PIE needs no shared library at all, so a copy runs on any
    # Linux of its architecture, and it still loads at a random address.
    # Off, the program links the system's shared libraries, as the sanitizers
    # and some distributions want.
    if(NUMBERS_FREQUENCY_STATIC_RUNTIME)
        target_link_options(project_options INTERFACE -static-pie)
    else()
        target_link_options(project_options INTERFACE -pie)
    endif()
endif()
