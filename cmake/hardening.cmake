# The hardening distributions and Windows give their programs, added to
# numbers_frequency_options by compiler front end and target platform. Where
# NUMBERS_FREQUENCY_STRIP asks for it, the programs are stripped as they are
# linked, so that the program the tests run is the program that is packed.
include(CheckLinkerFlag)
set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
set(stripped $<BOOL:${NUMBERS_FREQUENCY_STRIP}>)

# Each compiler setting below is a default: where the builder's own flags
# (CXXFLAGS, CMAKE_CXX_FLAGS and those of the build type) already choose it,
# one way or the other, theirs stands, since ours would come after theirs on
# the command line and win.
set(builderFlags "${CMAKE_CXX_FLAGS}")
if(CMAKE_BUILD_TYPE)
    string(TOUPPER "${CMAKE_BUILD_TYPE}" buildType)
    string(APPEND builderFlags " ${CMAKE_CXX_FLAGS_${buildType}}")
endif()
function(builder_chooses result pattern)
    if(builderFlags MATCHES "${pattern}")
        set(${result} TRUE PARENT_SCOPE)
    else()
        set(${result} FALSE PARENT_SCOPE)
    endif()
endfunction()
builder_chooses(ownFortify "_FORTIFY_SOURCE")
builder_chooses(ownStackProtector "-f(no-)?stack-protector")
builder_chooses(ownStackClash "-f(no-)?stack-clash-protection")
builder_chooses(ownControlFlow "-f(no-)?cf-protection")
builder_chooses(ownAssertions "_GLIBCXX_ASSERTIONS")

if(frontEnd STREQUAL "MSVC")
    # /GS, /DYNAMICBASE and /NXCOMPAT are the Visual C++ defaults; Control
    # Flow Guard is not, nor, on x86 and x64, marking the program as
    # compatible with Intel CET's shadow stack.
    target_compile_options(numbers_frequency_options INTERFACE /guard:cf)
    target_link_options(numbers_frequency_options INTERFACE /guard:cf)
    if(CMAKE_CXX_COMPILER_ARCHITECTURE_ID MATCHES "^(X86|x64)$")
        target_link_options(numbers_frequency_options INTERFACE /CETCOMPAT)
    endif()
elseif(frontEnd STREQUAL "GNU")
    if(NOT ownStackProtector)
        target_compile_options(numbers_frequency_options INTERFACE -fstack-protector-strong)
    endif()
    if(NOT ownAssertions)
        target_compile_definitions(numbers_frequency_options INTERFACE _GLIBCXX_ASSERTIONS)
    endif()
endif()

if(MINGW)
    # MinGW-w64 fortifies up to level 2, with the checks in libssp, which the
    # stack protector links in (and with it ADVAPI32.dll, for the canary's
    # seed). A Windows user has no MinGW DLLs, so the release links
    # everything in. The linker's clock stays out of the header so that
    # builds repeat. The header asks for Windows Vista (6.0), the oldest
    # Windows the manifest names and the C++ runtime's imports exist on.
    if(NOT ownFortify)
        target_compile_options(numbers_frequency_options INTERFACE $<${optimised}:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
    endif()
    if(NOT ownStackProtector)
        target_link_options(numbers_frequency_options INTERFACE -fstack-protector-strong)
    endif()
    target_link_options(numbers_frequency_options INTERFACE
        $<$<BOOL:${NUMBERS_FREQUENCY_STATIC_RUNTIME}>:-static> $<${stripped}:-s>
        -Wl,--dynamicbase,--nxcompat,--tsaware,--no-insert-timestamp
        -Wl,--major-os-version,6,--minor-os-version,0
        -Wl,--major-subsystem-version,6,--minor-subsystem-version,0)
elseif(frontEnd STREQUAL "GNU" AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    # glibc warns about fortification without optimisation, so only
    # optimised builds get it. Control-flow protection is an x86 feature;
    # elsewhere the compilers reject it.
    target_compile_options(numbers_frequency_options INTERFACE -fPIE)
    if(NOT ownStackClash)
        target_compile_options(numbers_frequency_options INTERFACE -fstack-clash-protection)
    endif()
    if(NOT ownFortify)
        target_compile_options(numbers_frequency_options INTERFACE $<${optimised}:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3>)
    endif()
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i[3-6]86)$" AND NOT ownControlFlow)
        target_compile_options(numbers_frequency_options INTERFACE -fcf-protection)
    endif()
    target_link_options(numbers_frequency_options INTERFACE -Wl,-z,relro,-z,now,-z,noexecstack $<${stripped}:-s>)
    # A static PIE needs no shared library at all, so a copy runs on any
    # Linux of its architecture, and it still loads at a random address.
    # Otherwise the program links the system's shared libraries, as
    # distributions and the sanitizers want.
    if(NUMBERS_FREQUENCY_STATIC_RUNTIME)
        target_link_options(numbers_frequency_options INTERFACE -static-pie)
    else()
        target_link_options(numbers_frequency_options INTERFACE -pie)
    endif()
    # Leaner where the linker can: sections nothing calls are dropped, and
    # the relocations a PIE does on itself at start-up are packed (DT_RELR).
    target_compile_options(numbers_frequency_options INTERFACE -ffunction-sections -fdata-sections)
    target_link_options(numbers_frequency_options INTERFACE -Wl,--gc-sections)
    check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" NUMBERS_FREQUENCY_HAVE_RELR)
    if(NUMBERS_FREQUENCY_HAVE_RELR)
        target_link_options(numbers_frequency_options INTERFACE -Wl,-z,pack-relative-relocs)
    endif()
endif()
