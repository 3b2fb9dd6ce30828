// Ten minutes of play by the bot, as `chainmerge --headless --autoplay --seed 7` plays
// them: hundreds of merges, new-best panels on the way, no error in the log, and the
// memory after ten minutes within a few megabytes of the memory after one.
#include <gtest/gtest.h>

#include <malloc.h>

#include <fstream>
#include <string>

#include "core/game_manager.h"
#include "core/keys.h"
#include "engine/world.h"
#include "platform/headless/headless.h"
#include "scenes/autoplay.h"
#include "scenes/scenes.h"
#include "services/adverts.h"

namespace {

// Resident memory of this process in bytes, from /proc (0 where there is none).
long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4096;
}

// Bytes the heap holds for live allocations (textures of the software renderer
// included): what a leak would grow, unlike the resident size, which also keeps
// memory the allocator has not handed back.
long HeapInUse() {
  struct mallinfo2 m = mallinfo2();
  return static_cast<long>(m.uordblks + m.hblkhd);
}

bool Sanitized() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#else
  return false;
#endif
}

TEST(Soak, TenMinutesOfAutoplay) {
  eng::World w(7);
  scenes::Options opt;
  opt.autoplay = true;
  opt.ads = "house";
  scenes::registerAll(w, opt);
  w.loadSceneNow(0);
  headless::Driver driver(w);
  driver.setDrawInterval(10);
  eng::GameObject* botObj = w.create("AutoPlayer");
  w.dontDestroyOnLoad(botObj);
  auto* bot = botObj->addComponent<AutoPlayer>(7);

  constexpr int kMinute = 3600;
  driver.frames(kMinute);
  long afterOne = ResidentBytes(), heapAfterOne = HeapInUse();
  int highestAfterOne = w.store().GetInt(keys::highestBaseID, 4);
  // The resident size counts from the end of the second minute: by then the bot has
  // been through the panels and the label sizes a game shows early on, and the
  // allocator keeps what drawing them first used, however the game went.
  long afterTwo = 0;
  for (int minute = 2; minute <= 10; ++minute) {
    driver.frames(kMinute);
    if (minute == 2) afterTwo = ResidentBytes();
    std::printf("minute %d: resident %ld KB, heap %ld KB, objects %d\n", minute, ResidentBytes() / 1024,
                HeapInUse() / 1024, w.objectCount());
  }
  long afterTen = ResidentBytes(), heapAfterTen = HeapInUse();

  EXPECT_GE(bot->drags(), 200);
  EXPECT_GT(w.store().GetInt(keys::highestBaseID, 4), highestAfterOne);  // new bests kept coming
  EXPECT_GT(bot->buttonPresses(), 0);
  for (const std::string& line : w.logLines()) {
    EXPECT_EQ(line.find("rror"), std::string::npos) << line;
    EXPECT_EQ(line.find("not registered"), std::string::npos) << line;
  }
  if (!Sanitized()) {
    EXPECT_LT(heapAfterTen - heapAfterOne, 3L << 20) << "heap grew from " << heapAfterOne << " to " << heapAfterTen;
    EXPECT_LT(afterTen - afterTwo, 8L << 20) << "resident grew from " << afterTwo << " to " << afterTen;
  }
  RecordProperty("drags", bot->drags());
  RecordProperty("rss_growth_kb", static_cast<int>((afterTen - afterOne) / 1024));
  std::printf("drags %d, presses %d, best %d, resident %ld KB -> %ld KB\n", bot->drags(), bot->buttonPresses(),
              w.store().GetInt(keys::highestBaseID, 4), afterOne / 1024, afterTen / 1024);
}

}  // namespace
