# The hardening distributions and Windows give their programs, added to
# numbers_frequency_options by compiler front end and target platform. Where
# NUMBERS_FREQUENCY_STRIP asks for it, the programs are stripped as they are
# linked, so that the program the tests run is the program that is packed.
include(CheckCXXSourceCompiles)
include(CheckPIESupported)
set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
set(stripped $<BOOL:${NUMBERS_FREQUENCY_STRIP}>)

# Whether this system runs what the build links, natively or through the
# emulator, is tried once, not assumed: not every x86-64 system runs 32-bit
# x86 programs. The Windows toolchain takes a Wine only if it starts, and a
# cross build without an emulator runs nothing. The probes below and the
# tests run programs only where they run.
if(CMAKE_CROSSCOMPILING_EMULATOR MATCHES "wine")
    set(runsHere TRUE)
elseif(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(runsHere FALSE)
else()
    set(runsHereFolder ${PROJECT_BINARY_DIR}/CMakeFiles/runs_here)
    file(WRITE ${runsHereFolder}/check.cpp "int main() { return 0; }\n")
    try_run(NUMBERS_FREQUENCY_RUNS_HERE runsHereCompiled ${runsHereFolder}/build ${runsHereFolder}/check.cpp)
    if(NUMBERS_FREQUENCY_RUNS_HERE STREQUAL "0")
        set(runsHere TRUE)
    else()
        set(runsHere FALSE)
        message(STATUS "This system does not run the programs this build links")
    endif()
endif()

# True in `result` if the linker really does what `flag` asks, as this build
# links (with `linkBase`): a small program links with it, and no warning,
# and, where the system runs what the build links, it runs. A linker may
# warn of a flag it does not know and go on, or do it in a way the system's
# loader refuses.
function(numbers_frequency_linker_does result flag)
    if(DEFINED CACHE{${result}})
        return()
    endif()
    set(folder ${PROJECT_BINARY_DIR}/CMakeFiles/${result})
    file(WRITE ${folder}/check.cpp "#include <cstdio>\nint main() { return std::puts(\"linked\") < 0; }\n")
    set(linkOptions ${linkBase} ${flag})
    if(NOT runsHere)
        try_compile(linked ${folder}/build ${folder}/check.cpp COMPILE_DEFINITIONS -fPIE
            LINK_OPTIONS ${linkOptions} OUTPUT_VARIABLE output)
        set(runStatus 0)
    else()
        try_run(runStatus linked ${folder}/build ${folder}/check.cpp COMPILE_DEFINITIONS -fPIE
            LINK_OPTIONS ${linkOptions} COMPILE_OUTPUT_VARIABLE output RUN_OUTPUT_VARIABLE ignoredOutput)
    endif()
    string(TOLOWER "${output}" output)
    if(linked AND runStatus EQUAL 0 AND NOT output MATCHES "warning:")
        set(does TRUE)
        message(STATUS "The linker does ${flag}")
    else()
        set(does FALSE)
        message(STATUS "The linker does not do ${flag}")
    endif()
    set(${result} ${does} CACHE INTERNAL "Whether the linker does ${flag}")
endfunction()

# Most settings below are defaults: where the builder's own flags already
# choose one, one way or the other, theirs stands, since ours would come
# after theirs on the command line and win. The compiler's come from
# CXXFLAGS, CMAKE_CXX_FLAGS and those of the build type; the linker's from
# LDFLAGS, CMAKE_EXE_LINKER_FLAGS and those of the build type. PIE is
# chosen as said below. Always added are what a static PIE needs (-fPIE,
# -static-pie), what stripping and the static runtime ask for, MinGW's
# linker flags, and Visual C++'s /guard:cf and /CETCOMPAT.
set(builderFlags "${CMAKE_CXX_FLAGS}")
set(builderLinkFlags "${CMAKE_EXE_LINKER_FLAGS}")
if(CMAKE_BUILD_TYPE)
    string(TOUPPER "${CMAKE_BUILD_TYPE}" buildType)
    string(APPEND builderFlags " ${CMAKE_CXX_FLAGS_${buildType}}")
    string(APPEND builderLinkFlags " ${CMAKE_EXE_LINKER_FLAGS_${buildType}}")
endif()
# True in `result` if the builder's flags, those of the compiler or those
# of the linker as `flags` names them, match `pattern`.
function(builder_chooses result flags pattern)
    if(${flags} MATCHES "${pattern}")
        set(${result} TRUE PARENT_SCOPE)
    else()
        set(${result} FALSE PARENT_SCOPE)
    endif()
endfunction()
# PIE, like the settings below, is the builder's to choose: through
# CMAKE_POSITION_INDEPENDENT_CODE or, where that is not set, by a flag of
# their own against it (-no-pie, -fno-pie or -fno-PIE, or the specs that
# dpkg-buildflags gives for hardening=-pie), which then counts as that
# variable set OFF. CMake links a target as the variable says, with -pie or
# -no-pie, only once check_pie_supported() has run; without it, the
# compiler's default stands, and Debian's GCC links a PIE.
builder_chooses(ownNoPieCompile builderFlags "(^|[ ,=/])-*f?no-(pie|PIE)")
builder_chooses(ownNoPieLink builderLinkFlags "(^|[ ,=/])-*f?no-(pie|PIE)")
if(NOT DEFINED CMAKE_POSITION_INDEPENDENT_CODE AND (ownNoPieCompile OR ownNoPieLink))
    set(CMAKE_POSITION_INDEPENDENT_CODE OFF)
endif()
set(builderNoPie FALSE)
if(DEFINED CMAKE_POSITION_INDEPENDENT_CODE AND NOT CMAKE_POSITION_INDEPENDENT_CODE)
    set(builderNoPie TRUE)
endif()

# A static runtime on Linux is a static PIE, which needs no shared library
# at all and still loads at a random address, where the C library has one
# (glibc's rcrt1.o is not built for every CPU) and the builder did not
# choose no PIE; otherwise the C++ and GCC runtimes are linked in and the C
# library stays shared.
set(linkBase "")
set(staticPie FALSE)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND frontEnd STREQUAL "GNU" AND NUMBERS_FREQUENCY_STATIC_RUNTIME)
    if(NOT builderNoPie)
        numbers_frequency_linker_does(NUMBERS_FREQUENCY_HAVE_STATIC_PIE -static-pie)
        set(staticPie ${NUMBERS_FREQUENCY_HAVE_STATIC_PIE})
    endif()
    if(staticPie)
        message(STATUS "The static runtime is a static PIE")
    elseif(builderNoPie)
        message(STATUS "The static runtime links the C++ and GCC runtimes in, the C library shared, in no PIE")
    else()
        message(STATUS "The static runtime links the C++ and GCC runtimes in, the C library shared, in a PIE")
    endif()
endif()

# Where the builder chose neither way, a Linux program is a PIE. CMake knows
# no static PIE: that one is asked for by hand below.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT DEFINED CMAKE_POSITION_INDEPENDENT_CODE AND NOT staticPie)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
if(DEFINED CMAKE_POSITION_INDEPENDENT_CODE)
    check_pie_supported(LANGUAGES CXX)
endif()
if(staticPie)
    set(linkBase -static-pie)
elseif(CMAKE_POSITION_INDEPENDENT_CODE)
    set(linkBase -pie)
elseif(CMAKE_CXX_LINK_NO_PIE_SUPPORTED)
    set(linkBase ${CMAKE_CXX_LINK_OPTIONS_NO_PIE})
endif()

builder_chooses(ownFortify builderFlags "_FORTIFY_SOURCE")
builder_chooses(ownStackProtector builderFlags "-f(no-)?stack-protector")
builder_chooses(ownTimeBits builderFlags "_TIME_BITS")
builder_chooses(ownStackClash builderFlags "-f(no-)?stack-clash-protection")
builder_chooses(ownControlFlow builderFlags "-f(no-)?cf-protection")
builder_chooses(ownAssertions builderFlags
    "_GLIBCXX_ASSERTIONS|_LIBCPP_HARDENING_MODE|_LIBCPP_ENABLE_ASSERTIONS|_LIBCPP_DEBUG")
builder_chooses(ownFunctionSections builderFlags "-f(no-)?function-sections")
builder_chooses(ownDataSections builderFlags "-f(no-)?data-sections")
builder_chooses(ownGcSections builderLinkFlags "--(no-)?gc-sections")
# The linker's -z options, whether given as -z,relro or -zrelro.
builder_chooses(ownRelro builderLinkFlags "-z[, ]*(no)?relro")
builder_chooses(ownBinding builderLinkFlags "-z[, ]*(now|lazy)")
builder_chooses(ownStack builderLinkFlags "-z[, ]*(no)?execstack")
builder_chooses(ownRelr builderLinkFlags "-z[, ]*(no)?pack-relative-relocs")
# What the builder turned off, which the check of the built program then
# leaves unchecked.
builder_chooses(builderNoRelro builderLinkFlags "-z[, ]*norelro")
builder_chooses(builderLazy builderLinkFlags "-z[, ]*lazy")
builder_chooses(builderExecStack builderLinkFlags "-z[, ]*execstack")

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
    # The C++ library's own checks: each library has its switch, and libc++
    # has changed its name over releases.
    check_cxx_source_compiles("#include <cstddef>\n#ifndef _LIBCPP_VERSION\n#error\n#endif\nint main() {}"
        NUMBERS_FREQUENCY_LIBCXX)
    if(NUMBERS_FREQUENCY_LIBCXX)
        check_cxx_source_compiles("#include <cstddef>\n#if _LIBCPP_VERSION < 180000\n#error\n#endif\nint main() {}"
            NUMBERS_FREQUENCY_LIBCXX_18)
        check_cxx_source_compiles("#include <cstddef>\n#if _LIBCPP_VERSION < 150000\n#error\n#endif\nint main() {}"
            NUMBERS_FREQUENCY_LIBCXX_15)
        if(ownAssertions)
        elseif(NUMBERS_FREQUENCY_LIBCXX_18)
            target_compile_definitions(numbers_frequency_options INTERFACE
                _LIBCPP_HARDENING_MODE=_LIBCPP_HARDENING_MODE_FAST)
        elseif(NUMBERS_FREQUENCY_LIBCXX_15)
            target_compile_definitions(numbers_frequency_options INTERFACE _LIBCPP_ENABLE_ASSERTIONS=1)
        else()
            target_compile_definitions(numbers_frequency_options INTERFACE _LIBCPP_DEBUG=0)
        endif()
    elseif(NOT ownAssertions)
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
        target_compile_options(numbers_frequency_options INTERFACE
            $<${optimised}:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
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
    # A 32-bit program's time_t ends in 2038, after which every run would
    # draw the same numbers; glibc 2.34 and later offer a 64-bit one.
    if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND NOT ownTimeBits)
        set(time64Check "#define _FILE_OFFSET_BITS 64\n#define _TIME_BITS 64\n#include <ctime>\n")
        string(APPEND time64Check "static_assert(sizeof(std::time_t) == 8, \"\");\nint main() {}\n")
        check_cxx_source_compiles("${time64Check}" NUMBERS_FREQUENCY_HAVE_TIME64)
        if(NUMBERS_FREQUENCY_HAVE_TIME64)
            target_compile_definitions(numbers_frequency_options INTERFACE _FILE_OFFSET_BITS=64 _TIME_BITS=64)
        endif()
    endif()
    # glibc warns about fortification without optimisation, so only
    # optimised builds get it. Control-flow protection is an x86 feature;
    # elsewhere the compilers reject it.
    if(NOT ownStackClash)
        target_compile_options(numbers_frequency_options INTERFACE -fstack-clash-protection)
    endif()
    if(NOT ownFortify)
        target_compile_options(numbers_frequency_options INTERFACE
            $<${optimised}:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3>)
    endif()
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i[3-6]86)$" AND NOT ownControlFlow)
        target_compile_options(numbers_frequency_options INTERFACE -fcf-protection)
    endif()
    if(NOT ownRelro)
        target_link_options(numbers_frequency_options INTERFACE -Wl,-z,relro)
    endif()
    if(NOT ownBinding)
        target_link_options(numbers_frequency_options INTERFACE -Wl,-z,now)
    endif()
    if(NOT ownStack)
        target_link_options(numbers_frequency_options INTERFACE -Wl,-z,noexecstack)
    endif()
    target_link_options(numbers_frequency_options INTERFACE $<${stripped}:-s>)
    # A static PIE runs on any Linux of its architecture. Otherwise the
    # program links the system's shared libraries, as distributions and the
    # sanitizers want, or all but the C library where that cannot be
    # static; CMake makes it a PIE.
    if(staticPie)
        target_compile_options(numbers_frequency_options INTERFACE -fPIE)
        target_link_options(numbers_frequency_options INTERFACE -static-pie)
    elseif(NUMBERS_FREQUENCY_STATIC_RUNTIME)
        target_link_options(numbers_frequency_options INTERFACE -static-libstdc++ -static-libgcc)
    endif()
    # Leaner where the linker can: sections nothing calls are dropped, and
    # the relocations a PIE does on itself at start-up are packed (DT_RELR).
    if(NOT ownFunctionSections)
        target_compile_options(numbers_frequency_options INTERFACE -ffunction-sections)
    endif()
    if(NOT ownDataSections)
        target_compile_options(numbers_frequency_options INTERFACE -fdata-sections)
    endif()
    if(NOT ownGcSections)
        target_link_options(numbers_frequency_options INTERFACE -Wl,--gc-sections)
    endif()
    if(NOT ownRelr)
        numbers_frequency_linker_does(NUMBERS_FREQUENCY_HAVE_RELR "-Wl,-z,pack-relative-relocs")
        if(NUMBERS_FREQUENCY_HAVE_RELR)
            target_link_options(numbers_frequency_options INTERFACE -Wl,-z,pack-relative-relocs)
        endif()
    endif()
endif()
