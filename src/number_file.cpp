#include "number_file.hpp"

#include "failure_message.hpp"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

// rand() on purpose: a tally of ten numbers needs nothing stronger, and the
// draws follow the generator's sequence exactly, one call per candidate.
std::int32_t drawNumber()
{
    return std::rand() % numberRange + lowestNumber; // NOLINT(cert-msc30-c,cert-msc50-cpp)
}

// Opening a FIFO or a device would wait for a peer forever, or store the
// numbers nowhere; only a regular file, or none yet, holds them. A link to a
// regular file is followed. Anything else is reported as what the run
// cannot do with it, "read" or "write".
bool isRegularOrMissing(const char* action)
{
    std::error_code ignoredError;
    const std::filesystem::file_type type = std::filesystem::status(numbersFileName, ignoredError).type();
    if (type == std::filesystem::file_type::regular || type == std::filesystem::file_type::not_found
        || type == std::filesystem::file_type::none) {
        // Where the type cannot be told, opening the file gives the reason.
        return true;
    }
    reportFailure(std::string("cannot ") + action + " " + numbersFileName + ": not a regular file", 0);
    return false;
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
    if (!isRegularOrMissing("write")) {
        return false;
    }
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
    if (!isRegularOrMissing("read")) {
        return false;
    }
    errno = 0;
    std::ifstream inFile(numbersFileName);
    if (!inFile) {
        reportFailure(std::string("cannot read ") + numbersFileName, errno);
        return false;
    }
    // The writer never repeats a number, so a repeat means that another run
    // wrote into the same file at the same time; counting it would print a
    // wrong table. The counts cannot tell, as they start from what they hold.
    // A failed run prints no table, so the first problem ends the count.
    std::int32_t readNumbers[drawSize] = {};
    for (int i = 0; i < drawSize; ++i) {
        std::int32_t number = 0;
        if (!(inFile >> number)) {
            const int reason = inFile.bad() ? errno : 0;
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
    return true;
}
