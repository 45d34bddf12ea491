#pragma once

#include "number_file.hpp"

// Prints the header and one row per number, each line flushed as it ends.
void printFrequencyTable(const FrequencyTable& numbersFrequency);
