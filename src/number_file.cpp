#include "number_file.hpp"

#include "failure_message.hpp"
#include "regular_file.hpp"

#include <cstdlib>
#include <istream>
#include <ostream>
#include <string>

namespace {

// rand() on purpose: a tally of ten numbers needs nothing stronger, and the
// draws follow the generator's sequence exactly, one call per candidate.
std::int32_t drawNumber()
{
    return std::rand() % numberRange + lowestNumber; // NOLINT(cert-msc30-c,cert-msc50-cpp)
}

// Says why numbers.txt could not be opened, as what the run cannot do with
// it, "read" or "write"; false for a file that is open.
bool failedToOpen(OpenOutcome outcome, const RegularFile& file, const char* action)
{
    if (outcome == OpenOutcome::opened) {
        return false;
    }
    const std::string what = std::string("cannot ") + action + " " + numbersFileName;
    if (outcome == OpenOutcome::notRegular) {
        reportFailure(what + ": not a regular file", 0);
    } else {
        reportFailure(what, file.error());
    }
    return true;
}

// The start of the message about the index-th number of the file.
std::string numberMessageStart(int index)
{
    return std::string(numbersFileName) + ": number " + std::to_string(index + 1) + " of "
           + std::to_string(drawSize);
}

} // namespace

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
    RegularFile numbersFile;
    if (failedToOpen(numbersFile.open(numbersFileName, Access::write), numbersFile, "write")) {
        return false;
    }
    std::ostream outFile(&numbersFile);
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
    // after a failed write, that write's reason is the one given.
    if (!numbersFile.close() || !outFile) {
        reportFailure(std::string("cannot write ") + numbersFileName, numbersFile.error());
        return false;
    }
    return true;
}

bool countFrequencies(FrequencyTable& numbersFrequency)
{
    RegularFile numbersFile;
    if (failedToOpen(numbersFile.open(numbersFileName, Access::read), numbersFile, "read")) {
        return false;
    }
    std::istream inFile(&numbersFile);
    // The writer never repeats a number, so a repeat means that another run
    // wrote into the same file at the same time; counting it would print a
    // wrong table. The counts cannot tell, as they start from what they hold.
    // A failed run prints no table, so the first problem ends the count.
    std::int32_t readNumbers[drawSize] = {};
    for (int i = 0; i < drawSize; ++i) {
        std::int32_t number = 0;
        // A read that failed keeps its reason; text that is no number, or
        // the end of the file, has none.
        if (!(inFile >> number)) {
            const int reason = numbersFile.error();
            reportFailure(reason != 0 ? std::string("cannot read ") + numbersFileName
                                      : numberMessageStart(i) + " is missing or not a whole number",
                          reason);
            return false;
        }
        if (number < lowestNumber || number > highestNumber) {
            reportFailure(numberMessageStart(i) + " is " + std::to_string(number) + ", outside "
                              + std::to_string(lowestNumber) + " to " + std::to_string(highestNumber),
                          0);
            return false;
        }
        if (isNumberUsed(readNumbers, i, number)) {
            reportFailure(numberMessageStart(i) + " repeats " + std::to_string(number), 0);
            return false;
        }
        readNumbers[i] = number;
        ++numbersFrequency[1][number - lowestNumber];
    }
    // All ten are in; closing a file that was only read loses nothing.
    static_cast<void>(numbersFile.close());
    return true;
}
