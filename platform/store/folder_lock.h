// The lock that keeps one copy of the game per data folder.
//
// The lock is an advisory lock (flock) on <folder>/chainmerge.lock, held for as long as
// the FolderLock lives; the system drops it when the process ends, however it ends. The
// file itself stays behind and holds nothing.
#pragma once
#include <string>

namespace store {

class FolderLock {
 public:
  enum class State {
    Held,         // this process holds the folder
    Busy,         // another process holds it
    Unavailable,  // no lock file can be made there (the store will say why)
  };

  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Creates the folder if needed and takes its lock without waiting.
  State acquire(const std::string& folder);

 private:
  int fd_ = -1;
};

}  // namespace store
