/*
 * Makes one uniquely named scratch folder per process on first request, registers its removal at
 * exit, and hands out emptied subfolders within it.
 */
#include "fuzz/scratch_dir.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace gf::fuzz {
namespace {

std::string MakeScratchDir() {
  std::string root = "/dev/shm";
  if (access(root.c_str(), W_OK) != 0) {
    const char* tmp = std::getenv("TMPDIR");
    root = tmp && *tmp ? tmp : "/tmp";
  }
  std::string tmpl = root + "/gemfall-fuzz-XXXXXX";
  // mkdtemp creates the folder and replaces the X characters in place, so tmpl then holds the real
  // name.
  if (!mkdtemp(tmpl.data())) std::abort();
  return tmpl;
}

}  // namespace

const std::string& ScratchDir() {
  // Never destroyed, so that the removal at exit still has the name.
  static const std::string* dir = [] {
    auto* d = new std::string(MakeScratchDir());
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(*dir, ec);
    });
    return d;
  }();
  return *dir;
}

std::string FreshSubdir(const std::string& name) {
  const std::string dir = ScratchDir() + "/" + name;
  std::error_code ec;
  // Removal comes first because create_directory leaves an existing folder's contents alone.
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directory(dir, ec);
  return dir;
}

}  // namespace gf::fuzz
