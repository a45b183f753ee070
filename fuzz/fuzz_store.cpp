#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "fuzz/fuzz_targets.h"
#include "fuzz/scratch_dir.h"
#include "platform/log.h"
#include "store/sqlite_pref_store.h"

namespace gf::fuzz {
namespace {

void Write(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where a write-ahead log would start: its header's magic number, big-endian,
// with either checksum order.
size_t WalStart(std::string_view bytes) {
  for (size_t i = 1; i + 4 <= bytes.size(); ++i)
    if (bytes[i] == '\x37' && bytes[i + 1] == '\x7f' && bytes[i + 2] == '\x06' &&
        (bytes[i + 3] == '\x82' || bytes[i + 3] == '\x83'))
      return i;
  return std::string_view::npos;
}

struct Written {
  const char* key;
  int value;
};
// What a first turn of play writes: the sound button, a heart, a level won.
constexpr Written kPlay[] = {
    {"ConfBgmFx", 1}, {"StatHeart", 3}, {"Scr1", 4321}, {"Btr1", 2}, {"openLevel", 2}};

}  // namespace

std::string FuzzStore(const uint8_t* data, size_t size) {
  Log::SetEnabled(false);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t walAt = WalStart(bytes);
  const std::string_view main = bytes.substr(0, walAt);
  const std::string_view wal = walAt == std::string_view::npos ? "" : bytes.substr(walAt);

  const std::string dir = FreshSubdir("store");
  const std::string file = dir + "/" + std::string(SqlitePrefStore::kFileName);
  Write(file, main);
  if (!wal.empty()) Write(file + "-wal", wal);

  bool saved = false;
  {
    SqlitePrefStore store(dir);
    const std::string aside = store.MovedAsidePath();
    // The player's file is theirs even when it cannot be read: set aside as
    // it was found, never changed, never dropped.
    if (!aside.empty() && Read(aside) != main)
      return "the damaged file was changed on its way aside";
    if (!aside.empty() && !wal.empty() && Read(aside + "-wal") != wal)
      return "the damaged file's log was changed on its way aside";
    // A folder the game can write to always ends up with a store that saves:
    // whatever the bytes were, they are either read or set aside.
    if (!store.Persistent()) return "a writable folder left the game playing without saving";

    for (const char* key : {"ConfBgmFx", "StatHeart", "openLevel", "lastLevel", "Scr1", "Btr1",
                            "Cnt1", "Scr2147483647"})
      store.GetInt(key, 0);
    store.Entries();
    for (const Written& w : kPlay) store.SetInt(w.key, w.value);
    store.DeleteKey("Cnt1");
    for (const Written& w : kPlay)
      if (store.GetInt(w.key, w.value ^ 1) != w.value)
        return std::string(w.key) + " does not read back what was just set";
    if (store.HasKey("Cnt1")) return "a deleted key is still there";
    saved = store.AllSaved();
  }
  if (!saved) return "writes to a writable folder were not saved";

  // A restart reads everything that was acknowledged, from a file that now
  // opens cleanly.
  SqlitePrefStore again(dir);
  if (!again.Persistent() || !again.MovedAsidePath().empty())
    return "the store the game itself wrote does not reopen cleanly";
  for (const Written& w : kPlay)
    if (again.GetInt(w.key, w.value ^ 1) != w.value)
      return std::string(w.key) + " was acknowledged but lost over a restart";
  if (again.HasKey("Cnt1")) return "a deleted key came back after a restart";
  return {};
}

}  // namespace gf::fuzz
