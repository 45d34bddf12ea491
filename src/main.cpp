#include "failure_message.hpp"
#include "frequency_table.hpp"
#include "number_file.hpp"
#include "report.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#endif

namespace {

#ifndef _WIN32
constexpr const char* nullDevice = "/dev/null";

// A standard descriptor that was closed when the run started is the number
// the next open takes. numbers.txt would take it, and with it what is meant
// for standard error: the counter reports a failed read or a bad number
// while the file is still open. The pause command would inherit it closed,
// and its own first open would become its standard input or output: one
// that reads a key from a pipe of its own then waits on itself for good.
// Each is put on the null device the wrong way round, so that using it
// fails (EBADF) and says so, rather than going nowhere unnoticed. False,
// with the reason in errno if there is one, where that cannot be done.
bool openClosedStandardDescriptors()
{
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // Taken in order, each closed one is the lowest free descriptor.
        errno = 0;
        if (::open(nullDevice, descriptor == 0 ? O_WRONLY : O_RDONLY) != descriptor) {
            return false;
        }
    }
    return true;
}
#endif

} // namespace

int main()
{
    // Each message goes out with a flush, and so in one write: an unbuffered
    // standard error would be written a character at a time by the UCRT.
    static_cast<void>(std::setvbuf(stderr, nullptr, _IOFBF, BUFSIZ));
#ifndef _WIN32
    if (!openClosedStandardDescriptors()) {
        // Nothing can be opened safely; standard error, if it is open, says
        // why.
        reportFailure(std::string("cannot open ") + nullDevice, errno);
        return EXIT_FAILURE;
    }
#endif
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

    // Every run that got this far pauses, the failed ones too: on Windows
    // it keeps the console open so the user can read the table or the
    // message. The command is fixed text, and what it returns does not
    // matter (where there is no pause, the run is still done); a cast to
    // void would not quiet GCC about that, a name does.
    [[maybe_unused]] const int ignoredPauseStatus = std::system("pause"); // NOLINT(cert-env33-c)
    return succeeded ? EXIT_SUCCESS : EXIT_FAILURE;
}
