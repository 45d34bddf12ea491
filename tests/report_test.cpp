#include "report.hpp"
#include "scratch_folder.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

class PrintFrequencyTable : public ScratchFolder {};

TEST_F(PrintFrequencyTable, PrintsTheHeaderAndFiftyRowsInFieldsOfFive)
{
    FrequencyTable numbersFrequency;
    fillFrequencyTable(numbersFrequency);
    numbersFrequency[1][6] = 1;
    numbersFrequency[1][9] = 2;
    numbersFrequency[1][49] = 123456;

    FrequencyTable untouched;
    std::memcpy(untouched, numbersFrequency, sizeof untouched);
    printFrequencyTable(numbersFrequency);
    EXPECT_EQ(std::memcmp(untouched, numbersFrequency, sizeof untouched), 0);

    std::string expected = "NumberFreq.\n";
    for (int number = 1; number <= 50; ++number) {
        std::string row = number < 10 ? "    " : "   ";
        row += std::to_string(number);
        switch (number) {
        case 7: row += "    1"; break;
        case 10: row += "    2"; break;
        case 50: row += "123456"; break;
        default: row += "    0"; break;
        }
        expected += row + "\n";
    }
    EXPECT_EQ(printed(), expected);
    EXPECT_EQ(complaint(), "");
}
