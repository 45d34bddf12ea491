#include "failure_message.hpp"

#include <iostream>
#include <system_error>

void reportFailure(const std::string& what, int errorNumber)
{
    std::cerr << "numbers_frequency: " << what;
    if (errorNumber != 0) {
        std::cerr << ": " << std::generic_category().message(errorNumber);
    }
    std::cerr << std::endl;
}
