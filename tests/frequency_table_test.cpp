/*
 * Checks that one fill sets both rows in full.
 */
#include "frequency_table.hpp"

#include <gtest/gtest.h>

#include <cstring>

TEST(FillFrequencyTable, SetsNumbersAndZeroCountsWhateverTheTableHeld)
{
    FrequencyTable numbersFrequency;
    // Each entry starts as 0x5a5a5a5a, so one left unset cannot pass for 0 or 1 to 50.
    std::memset(numbersFrequency, 0x5a, sizeof numbersFrequency);
    fillFrequencyTable(numbersFrequency);
    for (int k = 0; k < numberRange; ++k) {
        EXPECT_EQ(numbersFrequency[0][k], k + 1) << "column " << k;
        EXPECT_EQ(numbersFrequency[1][k], 0) << "column " << k;
    }
}
