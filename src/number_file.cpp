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

// What stands at the name already and is no regular file is never opened:
// a FIFO would hold the run or hand its numbers to a reader, a device
// might act on them, a folder cannot take them. Nor is a name whose type
// cannot be told; the system's reason is given for that. True, after saying
// on standard error what the run cannot do with the file ("read" or
// "write") and why, where the name is refused.
bool refusedWithReason(const char* action)
{
    std::error_code problem;
    const std::filesystem::file_type type = std::filesystem::status(numbersFileName, problem).type();
    if (type == std::filesystem::file_type::regular || type == std::filesystem::file_type::not_found) {
        return false;
    }
    const std::string what = std::string("cannot ") + action + " " + numbersFileName;
    if (type != std::filesystem::file_type::none) {
        reportFailure(what + ": not a regular file", 0);
    } else {
        // An errno value wherever the library has one for the reason.
        const std::error_condition reason = problem.default_error_condition();
        reportFailure(what, reason.category() == std::generic_category() ? reason.value() : 0);
    }
    return true;
}

// The start of the message about the index-th number of the file.
std::string numberMessageStart(int index)
{
    return std::string(numbersFileName) + ": number " + std::to_string(index + 1) + " of "
           + std::to_string(drawSize);
}

// Counts the first ten numbers of the file into row 1. The writer never
// repeats a number, so a repeat means that another run wrote into the same
// file at the same time; counting it would print a wrong table. The counts
// cannot tell, as they start from what they hold. A failed run prints no
// table, so the first problem ends the count.
bool countNumbers(std::istream& inFile, FrequencyTable& numbersFrequency)
{
    std::int32_t readNumbers[drawSize] = {};
    for (int i = 0; i < drawSize; ++i) {
        std::int32_t number = 0;
        // A read that failed leaves the stream bad, and its reason in errno;
        // a read the library made again after an interruption is no failure,
        // so errno left from it must not count.
        errno = 0;
        if (!(inFile >> number)) {
            if (inFile.bad()) {
                reportFailure(std::string("cannot read ") + numbersFileName, errno);
            } else {
                reportFailure(numberMessageStart(i) + " is missing or not a whole number", 0);
            }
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
    if (refusedWithReason("write")) {
        return false;
    }
    // Streams do not clear errno on success, so it starts from 0 to tell a
    // failure with a reason of its own.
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
    // The first failure's reason is given: the open's or a write's, else the
    // close's, which can still fail (a delayed write error).
    const bool failedBeforeClosing = !outFile;
    const int reasonBeforeClosing = errno;
    outFile.close();
    if (failedBeforeClosing || !outFile) {
        reportFailure(std::string("cannot write ") + numbersFileName,
                      failedBeforeClosing ? reasonBeforeClosing : errno);
        return false;
    }
    return true;
}

bool countFrequencies(FrequencyTable& numbersFrequency)
{
    if (refusedWithReason("read")) {
        return false;
    }
    errno = 0;
    std::ifstream inFile(numbersFileName);
    if (!inFile) {
        reportFailure(std::string("cannot read ") + numbersFileName, errno);
        return false;
    }
    const bool counted = countNumbers(inFile, numbersFrequency);
    // Closing a file that was only read loses nothing.
    inFile.close();
    return counted;
}
