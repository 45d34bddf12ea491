#include "number_file.hpp"
#include "report.hpp"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <iostream>

int main()
{
    FrequencyTable numbersFrequency;
    std::srand(static_cast<unsigned int>(std::time(nullptr)));

    bool succeeded = writeNumbersFile();
    if (succeeded) {
        fillFrequencyTable(numbersFrequency);
        succeeded = countFrequencies(numbersFrequency);
    }
    if (succeeded) {
        errno = 0;
        printFrequencyTable(numbersFrequency);
        if (!std::cout) {
            reportFailure("cannot write standard output", errno);
            succeeded = false;
        }
    }

    // Runs on every path: on Windows it keeps the console open so the user
    // can read the table or the message. What it returns does not matter.
    std::system("pause");
    return succeeded ? EXIT_SUCCESS : EXIT_FAILURE;
}
