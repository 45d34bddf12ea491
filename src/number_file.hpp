#pragma once

#include "frequency_table.hpp"

#include <cstdint>

// Where the writer leaves the run's numbers for the counter: the working
// directory.
constexpr const char* numbersFileName = "numbers.txt";

// True if one of the first `count` entries of `usedNumbers` equals `value`;
// entries from `count` on are never read.
bool isNumberUsed(const std::int32_t usedNumbers[], int count, std::int32_t value);

// Draws ten distinct numbers with rand() and writes them, one per line in
// drawing order, to numbers.txt, replacing the file. Returns false, after
// saying why on standard error, if numbers.txt is there but is no regular
// file (which it leaves as it is) or could not be fully written.
bool writeNumbersFile();

// Reads the first ten numbers of numbers.txt and adds one to the count of
// each. Returns false, after saying why on standard error, unless it read
// ten distinct numbers from 1 to 50 from a regular file. Never writes outside
// row 1.
bool countFrequencies(FrequencyTable& numbersFrequency);
