// Ten minutes of play by the bot, as `chainmerge --headless --autoplay --seed 7` plays
// them: hundreds of merges, new-best panels on the way, no error in the log, and the
// memory after ten minutes within a few megabytes of the memory after one.
#include <gtest/gtest.h>

#include <malloc.h>

#include <fstream>
#include <string>

#include "board/character_spawner.h"
#include "board/game_controller.h"
#include "chain/node_selection_controller.h"
#include "core/game_manager.h"
#include "core/keys.h"
#include "engine/world.h"
#include "gameplay/autoplay.h"
#include "platform/headless/headless.h"
#include "platform/headless/platform.h"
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

// Runs `frames` frames; whenever a finger goes down on an idle board (play runs, no
// merge, no refill: the bot waits for a settled board before each drag), every column
// must hold five blocks at its slots. Returns how many idle boards it looked at.
int FramesCheckingIdleBoards(headless::Driver& driver, eng::World& w, int frames) {
  int looked = 0;
  for (int f = 0; f < frames; ++f) {
    driver.frame();
    if (!w.pointer().down) continue;
    GameManager* gm = GameManager::instance.get();
    GameController* gc = GameController::instance.get();
    NodeSelectionController* sel = NodeSelectionController::instance.get();
    bool idle = gm && gc && sel && gm->gameState == GameStates::Running && !sel->merging() &&
                NodeSelectionController::BoardLanded();
    for (auto& col : gc ? gc->characterSpawners : std::vector<eng::Ref<CharacterSpawner>>{})
      if (col && col->once) idle = false;
    if (!idle) continue;
    ++looked;
    for (auto& ref : gc->characterSpawners) {
      CharacterSpawner* col = ref.get();
      eng::GameObject& g = col->gameObject();
      EXPECT_EQ(g.childCount(), 5) << g.name << " at frame " << w.frameCount();
      for (int i = 0; i < g.childCount() && i < static_cast<int>(col->positions.size()); ++i)
        EXPECT_NEAR(g.child(i)->transform().localPosition.y, col->positions[i].y, 0.002)
            << g.name << " slot " << i << " at frame " << w.frameCount();
    }
  }
  return looked;
}

bool Sanitized() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#else
  return false;
#endif
}

TEST(Soak, TenMinutesOfAutoplay) {
  headless::Platform platform({"", "house"});  // outlives the world
  eng::World w(7);
  w.setPlatform(&platform);
  scenes::Options opt;
  opt.autoplay = true;
  scenes::registerAll(w, opt);
  w.loadSceneNow(0);
  headless::Driver driver(w);
  driver.setDrawInterval(10);
  eng::GameObject* botObj = w.create("AutoPlayer");
  w.dontDestroyOnLoad(botObj);
  auto* bot = botObj->addComponent<AutoPlayer>(7);

  constexpr int kMinute = 3600;
  int idleBoards = 0;
  idleBoards += FramesCheckingIdleBoards(driver, w, kMinute);
  long heapAfterOne = HeapInUse();
  int objectsAfterOne = w.objectCount();
  int highestAfterOne = w.store().GetInt(keys::highestBaseID, 4);
  // Resident memory is compared from the second minute on: by then every kind of
  // screen and advert has been drawn at least once and the allocator holds its pools.
  long afterOne = 0;
  for (int minute = 2; minute <= 10; ++minute) {
    idleBoards += FramesCheckingIdleBoards(driver, w, kMinute);
    if (minute == 2) afterOne = ResidentBytes();
    std::printf("minute %d: resident %ld KB, heap %ld KB, objects %d\n", minute, ResidentBytes() / 1024,
                HeapInUse() / 1024, w.objectCount());
  }
  long afterTen = ResidentBytes(), heapAfterTen = HeapInUse();
  EXPECT_GT(idleBoards, 100);
  EXPECT_LE(w.objectCount(), objectsAfterOne + 20) << "live objects grew from " << objectsAfterOne;

  EXPECT_GE(bot->drags(), 200);
  EXPECT_GT(w.store().GetInt(keys::highestBaseID, 4), highestAfterOne);  // new bests kept coming
  EXPECT_GT(bot->buttonPresses(), 0);
  for (const std::string& line : w.logLines()) {
    EXPECT_EQ(line.find("rror"), std::string::npos) << line;
    EXPECT_EQ(line.find("not registered"), std::string::npos) << line;
  }
  if (!Sanitized()) {
    EXPECT_LT(heapAfterTen - heapAfterOne, 3L << 20) << "heap grew from " << heapAfterOne << " to " << heapAfterTen;
    EXPECT_LT(afterTen - afterOne, 8L << 20) << "resident grew from " << afterOne << " to " << afterTen;
  }
  RecordProperty("drags", bot->drags());
  RecordProperty("rss_growth_kb", static_cast<int>((afterTen - afterOne) / 1024));
  std::printf("drags %d, presses %d, best %d, resident %ld KB -> %ld KB\n", bot->drags(), bot->buttonPresses(),
              w.store().GetInt(keys::highestBaseID, 4), afterOne / 1024, afterTen / 1024);
}

}  // namespace
