#pragma once

#include "frequency_table.hpp"

// Prints the header and one row per number, each line flushed as it ends.
void printFrequencyTable(const FrequencyTable& numbersFrequency);
