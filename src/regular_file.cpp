#include "regular_file.hpp"

#include <cerrno>
#include <cstddef>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#else
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32

using FileStatus = struct _stat64;

int statusOf(const char* name, FileStatus& status)
{
    return ::_stat64(name, &status);
}

int statusOf(int descriptor, FileStatus& status)
{
    return ::_fstat64(descriptor, &status);
}

bool isRegular(const FileStatus& status)
{
    return (status.st_mode & _S_IFMT) == _S_IFREG;
}

// Text mode, as the C runtime's streams have it: each line end written is
// CR LF, and CR LF reads as a line feed.
int openDescriptor(const char* name, Access access)
{
    const int mode = access == Access::write ? _O_WRONLY | _O_CREAT | _O_TRUNC : _O_RDONLY;
    return ::_open(name, mode | _O_TEXT | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

long long readSome(int descriptor, char* data, std::size_t size)
{
    return ::_read(descriptor, data, static_cast<unsigned int>(size));
}

long long writeSome(int descriptor, const char* data, std::size_t size)
{
    return ::_write(descriptor, data, static_cast<unsigned int>(size));
}

int closeDescriptor(int descriptor)
{
    return ::_close(descriptor);
}

#else

using FileStatus = struct stat;

int statusOf(const char* name, FileStatus& status)
{
    return ::stat(name, &status);
}

int statusOf(int descriptor, FileStatus& status)
{
    return ::fstat(descriptor, &status);
}

bool isRegular(const FileStatus& status)
{
    return S_ISREG(status.st_mode);
}

// An open that waited would hang the run on a FIFO put in the name's place
// after it was looked at, so none waits. A file under a lease is the one
// case where an ordinary open waits and comes back: the lease's holder has
// been told to give it up, so the open is tried again until it has, for
// longer than a kernel's default time (45 s) to break a lease by force.
int openDescriptor(const char* name, Access access)
{
    const int mode = access == Access::write ? O_WRONLY | O_CREAT | O_TRUNC : O_RDONLY;
    constexpr int triesUnderALease = 6000;
    constexpr timespec betweenTries = {0, 10000000};
    for (int tries = 0;; ++tries) {
        const int descriptor = ::open(name, mode | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            // A regular file on a network or FUSE file system may take the
            // flag at its word; the run's reads and writes may wait.
            const int flags = ::fcntl(descriptor, F_GETFL);
            if (flags != -1) {
                static_cast<void>(::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK));
            }
            return descriptor;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK || tries == triesUnderALease) {
            return -1;
        }
        static_cast<void>(::nanosleep(&betweenTries, nullptr));
    }
}

long long readSome(int descriptor, char* data, std::size_t size)
{
    return ::read(descriptor, data, size);
}

long long writeSome(int descriptor, const char* data, std::size_t size)
{
    return ::write(descriptor, data, size);
}

int closeDescriptor(int descriptor)
{
    return ::close(descriptor);
}

#endif

} // namespace

RegularFile::~RegularFile()
{
    if (descriptor_ >= 0) {
        static_cast<void>(closeDescriptor(descriptor_));
    }
}

OpenOutcome RegularFile::open(const char* name, Access access)
{
    // What stands there already and is no regular file is never opened: a
    // FIFO's reader would see its input end, a device might act on it.
    FileStatus status{};
    if (statusOf(name, status) == 0 && !isRegular(status)) {
        return OpenOutcome::notRegular;
    }
    const int descriptor = openDescriptor(name, access);
    if (descriptor < 0) {
        // A FIFO without a reader and a socket cannot be opened for writing
        // (ENXIO), nor a folder (EISDIR).
        if (errno == ENXIO || errno == EISDIR) {
            return OpenOutcome::notRegular;
        }
        fail(errno);
        return OpenOutcome::failed;
    }
    // Something may have been put in the name's place since the look.
    if (statusOf(descriptor, status) != 0) {
        fail(errno);
        static_cast<void>(closeDescriptor(descriptor));
        return OpenOutcome::failed;
    }
    if (!isRegular(status)) {
        static_cast<void>(closeDescriptor(descriptor));
        return OpenOutcome::notRegular;
    }
    descriptor_ = descriptor;
    if (access == Access::write) {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }
    return OpenOutcome::opened;
}

bool RegularFile::close()
{
    if (descriptor_ >= 0) {
        if (!failed_) {
            static_cast<void>(writeOut());
        }
        // The close's reason counts only where nothing failed before it.
        if (closeDescriptor(descriptor_) != 0) {
            fail(errno);
        }
        descriptor_ = -1;
    }
    return !failed_;
}

RegularFile::int_type RegularFile::overflow(int_type character)
{
    if (descriptor_ < 0 || failed_ || pbase() == nullptr || !writeOut()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(character, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(character);
        pbump(1);
    }
    return traits_type::not_eof(character);
}

int RegularFile::sync()
{
    return pbase() == nullptr || writeOut() ? 0 : -1;
}

RegularFile::int_type RegularFile::underflow()
{
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    if (descriptor_ < 0 || failed_) {
        return traits_type::eof();
    }
    for (;;) {
        const long long got = readSome(descriptor_, buffer_.data(), buffer_.size());
        if (got > 0) {
            setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
            return traits_type::to_int_type(*gptr());
        }
        // An interrupted read is no failed one: it is simply read again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            fail(errno);
        }
        return traits_type::eof();
    }
}

bool RegularFile::writeOut()
{
    const char* next = pbase();
    while (next < pptr()) {
        const long long written = writeSome(descriptor_, next, static_cast<std::size_t>(pptr() - next));
        if (written > 0) {
            next += written;
        } else if (written == 0 || errno != EINTR) {
            fail(written < 0 ? errno : 0);
            return false;
        }
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return true;
}

void RegularFile::fail(int reason)
{
    if (!failed_) {
        failed_ = true;
        error_ = reason;
    }
}
