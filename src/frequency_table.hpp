#pragma once

#include <cstdint>

// The fixed shape of every run: ten numbers drawn from 1 to 50.
constexpr int drawSize = 10;
constexpr std::int32_t lowestNumber = 1;
constexpr std::int32_t highestNumber = 50;
constexpr int numberRange = highestNumber - lowestNumber + 1;

// Row 0 holds the numbers 1 to 50, row 1 how often each was read;
// column k belongs to the number k + 1.
using FrequencyTable = std::int32_t[2][numberRange];

// Sets row 0 to 1..50 and every count in row 1 to 0.
void fillFrequencyTable(FrequencyTable& numbersFrequency);
