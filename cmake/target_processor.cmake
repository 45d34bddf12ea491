include(CheckCXXSourceCompiles)

# Sets `result` to the CPU the build is for, in lower case, with one name
# for each ABI: x86_64 or x86 by pointer size, armhf or armel for 32-bit
# Arm with or without hardware floating point, and "el" after a
# little-endian MIPS. Other CPUs keep CMake's name for them.
function(numbers_frequency_target_processor result)
    string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" processor)
    if(processor MATCHES "^(x86_64|amd64|x64|i[3-6]86|x86)$")
        if(CMAKE_SIZEOF_VOID_P EQUAL 4)
            set(processor x86)
        else()
            set(processor x86_64)
        endif()
    elseif(processor MATCHES "^arm" AND CMAKE_SIZEOF_VOID_P EQUAL 4)
        check_cxx_source_compiles("#ifndef __ARM_PCS_VFP\n#error\n#endif\nint main() {}"
            NUMBERS_FREQUENCY_ARM_HARD_FLOAT)
        if(NUMBERS_FREQUENCY_ARM_HARD_FLOAT)
            set(processor armhf)
        else()
            set(processor armel)
        endif()
    elseif(processor MATCHES "^mips")
        string(REGEX REPLACE "el$" "" processor ${processor})
        if(CMAKE_CXX_BYTE_ORDER STREQUAL "LITTLE_ENDIAN")
            string(APPEND processor el)
        endif()
    endif()
    set(${result} ${processor} PARENT_SCOPE)
endfunction()
