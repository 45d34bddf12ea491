#include "failure_message.hpp"
#include "frequency_table.hpp"
#include "number_file.hpp"
#include "report.hpp"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <iostream>

int main()
{
#ifdef SIGXFSZ
    // A file-size limit would end the run by a signal, with the table cut and
    // no word why; ignored, the write fails (EFBIG) and is reported like a
    // full disk. Should ignoring fail, the run is no worse off than without.
    static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
#endif
    FrequencyTable numbersFrequency;
    // The clock is the seed so that each run draws anew; nothing here needs
    // numbers that cannot be predicted.
    std::srand(static_cast<unsigned int>(std::time(nullptr))); // NOLINT(cert-msc32-c,cert-msc51-cpp)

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
    // can read the table or the message. The command is fixed text, and what
    // it returns does not matter (where there is no pause, the run is still
    // done); a cast to void would not quiet GCC about that, a name does.
    [[maybe_unused]] const int ignoredPauseStatus = std::system("pause"); // NOLINT(cert-env33-c)
    return succeeded ? EXIT_SUCCESS : EXIT_FAILURE;
}
