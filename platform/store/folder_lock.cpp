#include "platform/store/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace store {

FolderLock::~FolderLock() {
  if (fd_ >= 0) close(fd_);
}

FolderLock::State FolderLock::acquire(const std::string& folder) {
  if (fd_ >= 0) return State::Held;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string path = (std::filesystem::path(folder) / "chainmerge.lock").string();
  // Close-on-exec, so that a program started from the game (a browser for a link)
  // does not keep the folder locked after the game ends.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return State::Unavailable;
  int rc;
  do {
    rc = flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const bool busy = errno == EWOULDBLOCK;
    close(fd);
    return busy ? State::Busy : State::Unavailable;
  }
  fd_ = fd;
  return State::Held;
}

}  // namespace store
