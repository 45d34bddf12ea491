#pragma once

#include <cstdint>

// The fixed shape of every run: ten numbers drawn from 1 to 50, stored in
// "numbers.txt" in the working directory.
constexpr const char* numbersFileName = "numbers.txt";
constexpr int drawSize = 10;
constexpr std::int32_t lowestNumber = 1;
constexpr std::int32_t highestNumber = 50;
constexpr int numberRange = highestNumber - lowestNumber + 1;

// Row 0 holds the numbers 1 to 50, row 1 how often each was read;
// column k belongs to the number k + 1.
using FrequencyTable = std::int32_t[2][numberRange];

// Sets row 0 to 1..50 and every count in row 1 to 0.
void fillFrequencyTable(FrequencyTable& numbersFrequency);

// True if one of the first `count` entries of `usedNumbers` equals `value`;
// entries from `count` on are never read.
bool isNumberUsed(const std::int32_t usedNumbers[], int count, std::int32_t value);

// Draws ten distinct numbers with rand() and writes them, one per line in
// drawing order, to numbers.txt, replacing the file. Returns false, after
// saying why on standard error, if the file could not be fully written.
bool writeNumbersFile();

// Reads the first ten numbers of numbers.txt and adds one to the count of
// each. Returns false, after saying why on standard error, unless it read
// ten distinct numbers from 1 to 50. Never writes outside row 1.
bool countFrequencies(FrequencyTable& numbersFrequency);
