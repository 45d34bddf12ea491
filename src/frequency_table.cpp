/*
 * Resets both rows, so that a later count starts from zero.
 */
#include "frequency_table.hpp"

void fillFrequencyTable(FrequencyTable& numbersFrequency)
{
    for (int k = 0; k < numberRange; ++k) {
        numbersFrequency[0][k] = k + lowestNumber;
        numbersFrequency[1][k] = 0;
    }
}
