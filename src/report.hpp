#pragma once

#include "number_file.hpp"

#include <string>

// Prints the header and one row per number, each line flushed as it ends.
void printFrequencyTable(const FrequencyTable& numbersFrequency);

// Prints "numbers_frequency: <what>: <reason>" on standard error; the reason
// is left out when errorNumber is 0.
void reportFailure(const std::string& what, int errorNumber);
