#include "platform/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace gf {

bool ReadFileCapped(const std::string& path, size_t maxBytes, std::string* text,
                    std::string* why) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *why = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    *why = "cannot read " + path + ": it is a folder";
    return false;
  }
  text->clear();
  char buf[65536];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      close(fd);
      *why = "cannot read " + path + ": " + std::strerror(err);
      return false;
    }
    if (n == 0) break;
    if (text->size() + static_cast<size_t>(n) > maxBytes) {
      close(fd);
      text->clear();
      *why = path + " is larger than " + std::to_string(maxBytes) + " bytes";
      return false;
    }
    text->append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return true;
}

}  // namespace gf
