#include "failure_message.hpp"

#include <cstring>
#include <iostream>

void reportFailure(const std::string& what, int errorNumber)
{
    std::cerr << "numbers_frequency: " << what;
    if (errorNumber != 0) {
        // strerror words the reasons alike in glibc, msvcrt and the UCRT,
        // where std::generic_category() follows each C++ library's own
        // table. Its shared buffer is safe here: the program has one thread.
        std::cerr << ": " << std::strerror(errorNumber); // NOLINT(concurrency-mt-unsafe)
    }
    std::cerr << std::endl;
}
