#include "app/output_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

namespace {

// Writes all of `bytes` to `fd`; false with errno set when a write fails.
bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Opens what is not a regular file for writing without waiting for a reader, then
// lets its writes wait as usual.
int openInPlace(const std::string& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

// True for a path that names a file to be replaced whole: absent, or a regular file
// reached without the system's own folders (/dev/stdout is written in place).
bool replacedWhole(const std::string& path, fs::path* target) {
  if (path.rfind("/dev/", 0) == 0 || path.rfind("/proc/", 0) == 0) return false;
  std::error_code ec;
  const fs::file_status link = fs::symlink_status(path, ec);
  if (link.type() == fs::file_type::not_found) {
    *target = path;
    return true;
  }
  if (fs::status(path, ec).type() != fs::file_type::regular) return false;
  // A link is kept, and the file it leads to replaced.
  *target = link.type() == fs::file_type::symlink ? fs::canonical(path, ec) : fs::path(path);
  return !ec;
}

std::string reason(int err) { return std::strerror(err); }

}  // namespace

bool writeOutput(const std::string& path, std::string_view bytes, std::string& error) {
  fs::path target;
  if (!replacedWhole(path, &target)) {
    const int fd = openInPlace(path);
    bool ok = fd >= 0 && writeAll(fd, bytes);
    int err = errno;
    if (fd >= 0 && ::close(fd) != 0 && ok) {
      ok = false;
      err = errno;
    }
    if (!ok) error = reason(err);
    return ok;
  }
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string temp = (folder / ("." + target.filename().string() + ".part-XXXXXX")).string();
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    error = reason(errno);
    return false;
  }
  // The new file gets the old one's permissions, or those of a new file.
  struct stat st {};
  mode_t mode = 0;
  if (::stat(target.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  bool ok = fchmod(fd, mode) == 0 && writeAll(fd, bytes);
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    error = reason(err);
  }
  return ok;
}

bool checkStreamOutput(const std::string& path, std::string& error) {
  fs::path target;
  if (replacedWhole(path, &target)) return true;
  const int fd = openInPlace(path);
  if (fd < 0) {
    error = reason(errno);
    return false;
  }
  ::close(fd);
  return true;
}

bool captureBytes(const std::function<bool(const std::string& path)>& save, std::string& bytes, std::string& error) {
#ifdef __EMSCRIPTEN__
  (void)save;
  (void)bytes;
  error = "there are no pictures in the browser";
  return false;
#else
  const int fd = memfd_create("capture", MFD_CLOEXEC);
  if (fd < 0) {
    error = reason(errno);
    return false;
  }
  bool ok = save("/proc/self/fd/" + std::to_string(fd));
  if (!ok) error = "the picture could not be made";
  bytes.clear();
  if (ok && lseek(fd, 0, SEEK_SET) == 0) {
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
      if (n > 0) bytes.append(buffer, static_cast<size_t>(n));
    if (n < 0) {
      ok = false;
      error = reason(errno);
    }
  }
  ::close(fd);
  return ok;
#endif
}

}  // namespace app
