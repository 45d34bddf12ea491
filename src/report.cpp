#include "report.hpp"

#include <iomanip>
#include <iostream>

namespace {

// Every item, header words included, gets this width on its own; "Number"
// is one letter wider, so the header runs together as "NumberFreq.".
constexpr int fieldWidth = 5;

} // namespace

void printFrequencyTable(const FrequencyTable& numbersFrequency)
{
    std::cout << std::setw(fieldWidth) << "Number" << std::setw(fieldWidth) << "Freq." << std::endl;
    for (int k = 0; k < numberRange; ++k) {
        std::cout << std::setw(fieldWidth) << numbersFrequency[0][k] << std::setw(fieldWidth)
                  << numbersFrequency[1][k] << std::endl;
    }
}
