#include "failure_message.hpp"

#include <cstring>
#include <iostream>

void reportFailure(const std::string& what, int errorNumber)
{
    std::string message = "numbers_frequency: " + what;
    if (errorNumber != 0) {
        // strerror words the reasons alike in glibc, msvcrt and the UCRT,
        // where std::generic_category() follows each C++ library's own
        // table. Its shared buffer is safe here: the program has one thread.
        message += ": ";
        message += std::strerror(errorNumber); // NOLINT(concurrency-mt-unsafe)
    }
    // The whole line goes out in one write, so that runs sharing standard
    // error never interleave or cut each other's messages.
    message += '\n';
    std::cerr << message << std::flush;
}
