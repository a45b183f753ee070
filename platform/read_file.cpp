/*
 * Loads a file into a string under a hard size cap. The path is opened first and then judged
 * through its descriptor, so type and size belong to the very file being read. The reported size
 * only gives an early refusal and a reservation; the read loop counts for itself. Each failure
 * sets the kind and a reason and leaves the text empty.
 */
#include "platform/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/printable.h"

namespace gf {
namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

}  // namespace

std::string SizeText(size_t bytes) {
  // Only exact multiples get a unit: 65536 gives "64 KiB", while 1536 stays "1536 bytes".
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

bool ReadFileCapped(const std::string& path, size_t maxBytes, std::string* text,
                    std::string* why, ReadFailure* failure) {
  const std::string shown = Printable(path);
  ReadFailure unused;
  // Lets the code below set a kind even when the caller passed no pointer.
  ReadFailure& kind = failure ? *failure : unused;
  kind = ReadFailure::None;
  text->clear();
  // Non-blocking, so that opening a FIFO without a writer returns at once;
  // it is refused below like any other file that is not a plain one.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    kind = ReadFailure::Open;
    *why = "cannot read " + shown + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    // close may overwrite errno, so it is saved for the message.
    const int err = errno;
    close(fd);
    kind = ReadFailure::Read;
    *why = "cannot read " + shown + ": " + std::strerror(err);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    kind = ReadFailure::NotRegular;
    *why = "cannot read " + shown + ": it is " + KindOf(st.st_mode) + ", not a regular file";
    return false;
  }
  const std::string tooBig = shown + " is larger than " + SizeText(maxBytes);
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    close(fd);
    kind = ReadFailure::TooBig;
    *why = tooBig;
    return false;
  }
  text->reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  // The size may change while it is read: the cap holds whatever comes.
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    // A signal came before any data was read, so nothing is lost by repeating the call.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      close(fd);
      text->clear();
      kind = ReadFailure::Read;
      *why = "cannot read " + shown + ": " + std::strerror(err);
      return false;
    }
    if (n == 0) break;
    // Checked before the append, so the text never passes the cap; exactly maxBytes still
    // succeeds.
    if (text->size() + static_cast<size_t>(n) > maxBytes) {
      close(fd);
      text->clear();
      kind = ReadFailure::TooBig;
      *why = tooBig;
      return false;
    }
    text->append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return true;
}

}  // namespace gf
