#pragma once

#include <cstddef>
#include <string>

namespace gf {

// Reads a whole file the player (or anybody) handed the game, never more than
// `maxBytes`. Only a regular file is read: a folder, a FIFO (which could keep
// the game waiting for a writer for ever), /dev/zero or another device is
// refused without reading, and so is a file larger than the cap. False with
// `*why`, one line naming the file: "cannot read FILE: reason", "FILE is not
// a regular file (a FIFO)", "FILE is larger than 32 MiB".
enum class ReadFailure { None, Open, NotRegular, TooBig, Read };
bool ReadFileCapped(const std::string& path, size_t maxBytes, std::string* text, std::string* why,
                    ReadFailure* failure = nullptr);

// "32 MiB", "64 KiB", "1000 bytes": a size as the messages above give it.
std::string SizeText(size_t bytes);

}  // namespace gf
