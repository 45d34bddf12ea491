#include "regular_file.hpp"

#include <cerrno>
#include <string>

#ifdef _WIN32
#include <filesystem>
#include <system_error>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32

// A Windows folder holds no FIFOs or sockets, so what is there cannot
// change into one that waits: a look at the name, then the open, will do.
// A link to a regular file is followed. Where the type cannot be told, the
// open goes ahead and gives the system's reason.
template <class Stream> OpenOutcome openOn(Stream& stream, const char* name, int /*access*/)
{
    std::error_code ignoredError;
    const std::filesystem::file_type type = std::filesystem::status(name, ignoredError).type();
    if (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::not_found
        && type != std::filesystem::file_type::none) {
        return OpenOutcome::notRegular;
    }
    stream.open(name);
    return stream.is_open() ? OpenOutcome::opened : OpenOutcome::failed;
}

// The stream's own mode says how to open; there are no flags to add.
constexpr int writeAccess = 0;
constexpr int readAccess = 0;

#else

// Looking at the name and then opening it would leave a gap in which a FIFO
// could be put there, and the open would then wait forever. So the name is
// opened once, without waiting, and what was opened is looked at. The
// stream then opens that very file through the system's name for the
// descriptor, which nothing can replace.
template <class Stream> OpenOutcome openOn(Stream& stream, const char* name, int access)
{
    const int descriptor = ::open(name, access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        // A FIFO without a reader and a socket cannot be opened for writing
        // (ENXIO), nor a folder (EISDIR).
        return errno == ENXIO || errno == EISDIR ? OpenOutcome::notRegular : OpenOutcome::failed;
    }
    struct stat status = {};
    OpenOutcome outcome = OpenOutcome::failed;
    if (::fstat(descriptor, &status) == 0) {
        if (S_ISREG(status.st_mode)) {
            stream.open("/dev/fd/" + std::to_string(descriptor));
            outcome = stream.is_open() ? OpenOutcome::opened : OpenOutcome::failed;
        } else {
            outcome = OpenOutcome::notRegular;
        }
    }
    const int reason = errno;
    ::close(descriptor);
    errno = reason;
    return outcome;
}

constexpr int writeAccess = O_WRONLY | O_CREAT | O_TRUNC;
constexpr int readAccess = O_RDONLY;

#endif

} // namespace

OpenOutcome openRegularFile(std::ofstream& stream, const char* name)
{
    return openOn(stream, name, writeAccess);
}

OpenOutcome openRegularFile(std::ifstream& stream, const char* name)
{
    return openOn(stream, name, readAccess);
}
