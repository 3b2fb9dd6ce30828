// The data folder's lock: one holder at a time, free again when the holder ends.
#include "platform/store/folder_lock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/store/temp_dir.h"

namespace {

using State = store::FolderLock::State;

TEST(FolderLock, OneHolderAtATimeAndFreeAgainAfterIt) {
  TempDir dir;
  const std::string folder = dir / "new/data";  // made by the lock
  auto first = std::make_unique<store::FolderLock>();
  ASSERT_EQ(first->acquire(folder), State::Held);
  EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/chainmerge.lock"));
  EXPECT_EQ(first->acquire(folder), State::Held) << "asking again changes nothing";
  store::FolderLock second;
  EXPECT_EQ(second.acquire(folder), State::Busy);
  EXPECT_EQ(second.acquire(folder), State::Busy);
  first.reset();
  EXPECT_EQ(second.acquire(folder), State::Held);

  writeBytes(dir / "file", "x");
  store::FolderLock nowhere;
  EXPECT_EQ(nowhere.acquire(dir / "file/data"), State::Unavailable);
}

}  // namespace
