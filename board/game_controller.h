// The board as a whole: the columns, the registry of blocks, the spawn window, the
// score multiplier, the new-best test and a few board-wide operations.
#pragma once
#include <optional>
#include <vector>

#include "board/character_spawner.h"
#include "board/node_controller.h"
#include "board/player_controller.h"
#include "board/toturiol_controller.h"
#include "engine/routine.h"
#include "engine/world.h"

class GameController : public eng::Component {
 public:
  static inline eng::Service<GameController> instance;

  std::vector<eng::Ref<CharacterSpawner>> characterSpawners;  // scene: the columns in order
  eng::Ref<ToturiolController> toturialSpawners;              // scene
  std::vector<eng::Ref<NodeController>> allNodes;  // every block, column by column, bottom up
  std::vector<eng::Ref<NodeController>> tempNode;  // working copy of the registry
  int baseId_Incremental = 0;  // from the store: low end of the spawn window
  int scoreMultipler = 1;      // from the store: factor of every score addition
  eng::Ref<eng::GameObject> gridObject;           // scene
  eng::Ref<PlayerController> playerController;   // scene
  int noOfObjectsToAdd = 0;                       // scene; not read

  void Awake() override;
  // Runs Init.
  void Start() override;

  // Loads the stored window low end and multiplier; builds the registry 0.2 s later.
  void Init();
  // Marks the first init in the store and builds the registry.
  void InitDelay();
  // Rebuilds the registry from the columns' children.
  void SetNodes();
  // Asks every column to refill.
  void Spawning();
  // Writes the board (every column) to the store, in one transaction.
  void SaveBoard();
  // Shows the next tutorial batch.
  void ToturialSpawning();
  // Asks every column to slide its blocks into their slots.
  void RefreshPosition();
  // The low end of the spawn window.
  int GetLowerBaseId();
  // The upper end (excluded) of the spawn window: low end + best block exponent.
  int GetHighestBaseId();
  // The new-best test for a merged block's frontId: opens the new-block panel 1 s later.
  void CheckForHighestBaseID(int id);
  // Raises the window's low end by one and stores it.
  void IncreaseBaseId();
  // Removes every block of the lowest index, raises the window and refills.
  void RaiseBaseId();
  // Lays every block out again by value, the highest at the bottom of column 0.
  void ShuffleNodes();
  // Detaches every listed block from its column.
  void UnParentList(std::vector<eng::Ref<NodeController>>& list);
  // Places tempNode five a row into columns 0 to 4, rows 2 units apart.
  void MakeChildAfterShuffle();
  // Copies the registry into tempNode.
  void DoubleBaseID();
  // Raises the score multiplier by one.
  void ScoreMultipler();
  // Adds one to the score multiplier and stores it.
  void SetSCoreMultipler();
  // The score multiplier.
  int GetScoreMultipler();
  // The end-of-level sequence: squash the grid, fly kiss, level-complete panel.
  eng::Routine GirlIsCleaned();

  // The board the last session saved, read once per scene (nothing in the tutorial,
  // when none is saved, or when it cannot be read).
  const std::optional<std::vector<std::vector<int>>>& SavedBoard();

  // A draw from the spawn window of the board (or [0, best exponent) without a board).
  static int RandomSpawnId(eng::World& w);
  // Destroys a block that has left the board, `delay` seconds from now.
  static void ReleaseLater(eng::GameObject* block, float delay);

 private:
  bool savedRead_ = false;
  std::optional<std::vector<std::vector<int>>> saved_;
};
