#include "number_file.hpp"

#include "failure_message.hpp"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// rand() on purpose: a tally of ten numbers needs nothing stronger, and the
// draws follow the generator's sequence exactly, one call per candidate.
std::int32_t drawNumber()
{
    return std::rand() % numberRange + lowestNumber; // NOLINT(cert-msc30-c,cert-msc50-cpp)
}

// Names the index-th number of the file, for the message about it.
std::string aboutNumber(int index)
{
    return std::string(numbersFileName) + ": number " + std::to_string(index + 1) + " of "
           + std::to_string(drawSize);
}

} // namespace

void fillFrequencyTable(FrequencyTable& numbersFrequency)
{
    for (int k = 0; k < numberRange; ++k) {
        numbersFrequency[0][k] = k + lowestNumber;
        numbersFrequency[1][k] = 0;
    }
}

bool isNumberUsed(const std::int32_t usedNumbers[], int count, std::int32_t value)
{
    for (int i = 0; i < count; ++i) {
        if (usedNumbers[i] == value) {
            return true;
        }
    }
    return false;
}

bool writeNumbersFile()
{
    // Streams do not clear errno on success, so start from 0 to know whether
    // a failure came with a reason of its own.
    errno = 0;
    std::ofstream outFile(numbersFileName);
    std::int32_t usedNumbers[drawSize] = {};
    for (int i = 0; outFile && i < drawSize; ++i) {
        std::int32_t candidate = drawNumber();
        while (isNumberUsed(usedNumbers, i, candidate)) {
            candidate = drawNumber();
        }
        usedNumbers[i] = candidate;
        outFile << candidate << std::endl;
    }
    // Closing can still fail (a delayed write error), so it is checked too;
    // after an earlier failure errno already holds the reason.
    if (outFile) {
        outFile.close();
    }
    if (!outFile) {
        reportFailure(std::string("cannot write ") + numbersFileName, errno);
        return false;
    }
    return true;
}

bool countFrequencies(FrequencyTable& numbersFrequency)
{
    errno = 0;
    std::ifstream inFile(numbersFileName);
    if (!inFile) {
        reportFailure(std::string("cannot read ") + numbersFileName, errno);
        return false;
    }
    // Only the first problem is reported; a value out of range or repeated
    // leaves the rest readable, a failed extraction does not.
    std::string problem;
    int reason = 0;
    // The writer never repeats a number, so a repeat means that another run
    // wrote into the same file at the same time; counting it would print a
    // wrong table. The counts cannot tell, as they start from what they hold.
    std::int32_t readNumbers[drawSize] = {};
    int readCount = 0;
    for (int i = 0; i < drawSize; ++i) {
        std::int32_t number = 0;
        if (!(inFile >> number)) {
            if (problem.empty()) {
                reason = inFile.bad() ? errno : 0;
                problem = reason != 0 ? std::string("cannot read ") + numbersFileName
                                      : aboutNumber(i) + " is missing or not a whole number";
            }
            break;
        }
        if (number < lowestNumber || number > highestNumber) {
            if (problem.empty()) {
                problem = aboutNumber(i) + " is " + std::to_string(number) + ", outside "
                          + std::to_string(lowestNumber) + " to " + std::to_string(highestNumber);
            }
            continue;
        }
        if (isNumberUsed(readNumbers, readCount, number)) {
            if (problem.empty()) {
                problem = aboutNumber(i) + " repeats " + std::to_string(number);
            }
            continue;
        }
        readNumbers[readCount++] = number;
        ++numbersFrequency[1][number - lowestNumber];
    }
    inFile.close();
    if (!problem.empty()) {
        reportFailure(problem, reason);
        return false;
    }
    return true;
}
