/*
 * Keeps unwritten preference batches in a JSON file so that they survive the process. Writing goes
 * through a synced temporary file and a rename, so a reader finds the old journal or the new one,
 * not half of one. Reading checks the file's kind and size, then each field, and rejects the whole
 * journal on the first fault instead of returning part of it. Both report the reason through
 * `why`.
 */
#include "store/pending_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <nlohmann/json.hpp>

namespace gf {
namespace {

constexpr size_t kMaxJournalBytes = 1 << 20;

const char* OpName(PrefChange::Op op) {
  switch (op) {
    case PrefChange::Op::kSet:
      return "set";
    case PrefChange::Op::kAdd:
      return "add";
    case PrefChange::Op::kRaise:
      return "raise";
    case PrefChange::Op::kDelete:
      return "delete";
  }
  return "?";
}

// Searches with OpName, so the two directions cannot disagree. A new operation must be added to
// this list as well, or journals holding it are refused.
std::optional<PrefChange::Op> OpOf(const std::string& name) {
  for (auto op : {PrefChange::Op::kSet, PrefChange::Op::kAdd, PrefChange::Op::kRaise,
                  PrefChange::Op::kDelete})
    if (name == OpName(op)) return op;
  return std::nullopt;
}

// "/a/b" gives "/a", "/b" gives "/", and a bare "b" gives ".".
std::string Folder(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// A rename or unlink is durable only once the folder itself is synced. Failure is ignored, as the
// change to the file has already taken place.
void SyncFolder(const std::string& path) {
  const int fd = open(Folder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // A write may take only part of the bytes, so the loop goes on from where it stopped.
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

int IntField(const nlohmann::json& j, const char* name) {
  const auto& v = j.at(name);
  if (!v.is_number_integer()) throw std::invalid_argument(std::string(name) + " is not a number");
  // Read in the wider type first, so that 2147483648 is refused instead of wrapping to a negative
  // int.
  const long long n = v.get<long long>();
  if (n < INT_MIN || n > INT_MAX) throw std::invalid_argument(std::string(name) + " is too large");
  return static_cast<int>(n);
}

}  // namespace

bool WriteJournal(const std::string& path, const std::vector<PendingBatch>& batches,
                  std::string* why) {
  nlohmann::json list = nlohmann::json::array();
  for (const PendingBatch& b : batches) {
    nlohmann::json changes = nlohmann::json::array();
    for (const PrefChange& c : b.changes)
      changes.push_back(
          {{"op", OpName(c.op)}, {"key", c.key}, {"value", c.value}, {"lo", c.lo}, {"hi", c.hi}});
    list.push_back({{"id", b.id}, {"changes", std::move(changes)}});
  }
  const std::string bytes = nlohmann::json{{"gemfallPending", 1}, {"batches", list}}.dump() + "\n";
  const std::string temp = path + ".new";
  // A left-over from a kill mid-write, or something put in the way: gone,
  // without following it.
  unlink(temp.c_str());
  // O_EXCL makes the open fail if something has reappeared at this name since the unlink.
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    *why = "cannot write " + temp + ": " + std::strerror(errno);
    return false;
  }
  // The data must reach the disk before the rename, or a crash could leave the journal's name on
  // an incomplete file.
  const bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
  // Saved at once, because close may change errno.
  const int err = errno;
  close(fd);
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    *why = "cannot write " + path + ": " + std::strerror(ok ? errno : err);
    unlink(temp.c_str());
    return false;
  }
  SyncFolder(path);
  return true;
}

std::optional<std::vector<PendingBatch>> ReadJournal(const std::string& path, std::string* why) {
  // O_NONBLOCK keeps the open from hanging on a FIFO with no writer; O_NOFOLLOW makes it fail on a
  // symbolic link.
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *why = std::string("cannot be opened: ") + std::strerror(errno);
    return std::nullopt;
  }
  struct stat st {};
  std::string bytes;
  // Checked on the open descriptor, so the answer concerns the very file that is read below.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *why = "is not a regular file";
  } else if (static_cast<size_t>(st.st_size) > kMaxJournalBytes) {
    *why = "is larger than " + std::to_string(kMaxJournalBytes) + " bytes";
  } else {
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    // If the file shrank or a read failed, only the bytes received are kept, and the parser judges
    // them.
    bytes.resize(done);
  }
  close(fd);
  // `*why` must be empty on entry: any text in it counts as a failure here.
  if (!why->empty()) return std::nullopt;

  std::vector<PendingBatch> out;
  try {
    const nlohmann::json j = nlohmann::json::parse(bytes);
    if (j.at("gemfallPending") != 1) throw std::invalid_argument("unknown journal format");
    for (const auto& b : j.at("batches")) {
      PendingBatch batch;
      if (!b.at("id").is_number_unsigned()) throw std::invalid_argument("id is not a number");
      batch.id = b.at("id").get<uint64_t>();
      batch.journaled = true;
      for (const auto& c : b.at("changes")) {
        const auto op = OpOf(c.at("op").get<std::string>());
        if (!op) throw std::invalid_argument("unknown change");
        PrefChange change{*op, c.at("key").get<std::string>(), IntField(c, "value"),
                          IntField(c, "lo"), IntField(c, "hi")};
        // The bounds are compared for additions only; other operations may carry any pair.
        if (change.key.empty() || (change.op == PrefChange::Op::kAdd && change.lo > change.hi))
          throw std::invalid_argument("a change no game writes");
        batch.changes.push_back(std::move(change));
      }
      out.push_back(std::move(batch));
    }
  } catch (const std::exception& e) {
    *why = std::string("cannot be read: ") + e.what();
    return std::nullopt;
  }
  // A journal with no batches gives an empty list, which is distinct from nullopt.
  return out;
}

void RemoveJournal(const std::string& path) {
  if (unlink(path.c_str()) == 0) SyncFolder(path);
}

}  // namespace gf
