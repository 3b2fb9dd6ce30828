// One column of the board: fills itself with blocks, slides them into their slots,
// refills on request and snapshots its blocks when the app pauses or quits.
#pragma once
#include <optional>
#include <vector>

#include "engine/routine.h"
#include "engine/world.h"

class CharacterSpawner : public eng::Component {
 public:
  int totalNumberOfCharactors = 5;                 // scene: capacity
  std::vector<eng::Ref<eng::GameObject>> totalObjects;  // the column's blocks
  std::vector<eng::Vec3> positions;                // slots, bottom first, local
  int spawnNumbers = 0;                            // blocks the running fill creates
  float firstPosition = -0.855f;                   // next drop height of the first fill
  bool isFirstInit = false;                        // scene
  float timeToMove = 0;                            // duration of the next slide
  bool once = false;                               // a refill is running

  // Runs the first fill.
  void Start() override;
  // Writes the snapshot and the pause line (on pause and on resume).
  void OnApplicationPause(bool paused) override;
  // Writes the snapshot.
  void OnApplicationQuit() override;

  // The first fill: blocks drop from the origin into fresh slots in 0.5 s.
  void StartSpawning();
  // A refill request; ignored while one runs or when the column is full.
  void Spawning();
  // The refill routine: slide down, add the missing blocks 0.05 s apart, slide again.
  eng::Routine Spawn();
  // Slides every block into its slot (0.5 s for the bottom one, 0.02 s less each up).
  void RefreshPositions();
  // The first fill has run and every block it dropped has reached its slot.
  bool FirstFillLanded() const { return firstFill_ >= 0 && positions.size() >= static_cast<size_t>(firstFill_); }

  // Stores every block's baseId under its column key; while the board is in play
  // (past the tutorial, not ended) also its count and the board's saved mark.
  void SaveBoard();

  // A merge is in flight: until ReleaseSnapshot, saves write the column as it stands
  // now, so a board saved mid-merge comes back as before it, never half merged.
  void HoldSnapshot();
  void ReleaseSnapshot() { held_.reset(); }

  // Spacing of the slots of the first fill, in local units.
  static constexpr float kSlotSpacing = 0.115f;

 private:
  // A new block from the level holder's template, as the last child; nullptr when none.
  eng::GameObject* CreateBlock();
  // Lifts a new block (the last child) to at least a slot above the block below it.
  void StackAboveTop(eng::GameObject& block);
  // The baseIds of the column's blocks, bottom first.
  std::vector<int> Ids();
  std::optional<std::vector<int>> held_;  // the column before the merge in flight
  int firstFill_ = -1;  // blocks the first fill dropped; -1 before it ran
};
