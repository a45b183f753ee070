#pragma once

#include <cstddef>
#include <string>

namespace gf {

// Reads a whole file the player (or anybody) handed the game, never more than
// `maxBytes`: /dev/zero, a FIFO with a writer that never stops or a file of
// gigabytes ends with a clear error instead of eating memory. A FIFO or a
// device is read like a file, up to the cap. False with `*why` ("cannot
// read FILE: reason", "FILE is larger than N bytes").
bool ReadFileCapped(const std::string& path, size_t maxBytes, std::string* text, std::string* why);

}  // namespace gf
