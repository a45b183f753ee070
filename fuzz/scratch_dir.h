#pragma once

#include <string>

namespace gf::fuzz {

// A folder of the process's own, made on first use (in memory under /dev/shm
// when there is one: the store syncs every write, and a fuzzer writes a lot)
// and removed when the process ends.
const std::string& ScratchDir();

// An empty folder inside ScratchDir(), emptied again by every call.
std::string FreshSubdir(const std::string& name);

}  // namespace gf::fuzz
