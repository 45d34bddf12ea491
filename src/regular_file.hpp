#pragma once

#include <array>
#include <cstdint>
#include <streambuf>

// What opening a file found: it is open, the name holds something that is
// no regular file (a folder, a FIFO, a socket, a device), or the system
// refused, with its reason kept by the file.
enum class OpenOutcome : std::uint8_t { opened, notRegular, failed };

enum class Access : std::uint8_t { write, read };

// A regular file the run opened by name, and the buffer a stream writes or
// reads it through. The stream works on the very descriptor that was
// opened and checked, so nothing put in the name's place later can take
// its data, and the run needs no second name for that file.
class RegularFile : public std::streambuf {
  public:
    RegularFile() = default;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    RegularFile(RegularFile&&) = delete;
    RegularFile& operator=(RegularFile&&) = delete;
    ~RegularFile() override;

    // Opens `name` only if it is a regular file; for writing, it is created
    // when there is none, and emptied. Whatever else stands there is left
    // unopened, and the run never waits for a peer.
    OpenOutcome open(const char* name, Access access);

    // Writes out what is left and closes the file; false if that, or any
    // write or read before it, failed.
    bool close();

    // Why the first open, write, read or close that failed did so (an errno
    // value), or 0 where there was no failure or it came with no reason.
    [[nodiscard]] int error() const { return error_; }

  protected:
    int_type overflow(int_type character) override;
    int sync() override;
    int_type underflow() override;

  private:
    bool writeOut();
    void fail(int reason);

    int descriptor_ = -1;
    bool failed_ = false;
    int error_ = 0;
    std::array<char, 4096> buffer_{};
};
