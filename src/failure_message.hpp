#pragma once

#include <string>

// Prints "numbers_frequency: <what>: <reason>" on standard error; the reason
// is left out when errorNumber is 0.
void reportFailure(const std::string& what, int errorNumber);
