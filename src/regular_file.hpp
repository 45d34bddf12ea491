#pragma once

#include <cstdint>
#include <fstream>

// What opening a file found: the stream is open on it, the name holds
// something that is no regular file (a folder, a FIFO, a socket, a device),
// or the system refused, with its reason in errno.
enum class OpenOutcome : std::uint8_t { opened, notRegular, failed };

// Opens the stream on `name` only if that is a regular file; the writer's
// form also creates it when there is none, and empties it. What stands
// there otherwise is left as it is, and the run never waits for a peer.
OpenOutcome openRegularFile(std::ofstream& stream, const char* name);
OpenOutcome openRegularFile(std::ifstream& stream, const char* name);
