// The coin burst of a gem reward: coins pop up, scatter, and fly to the gem counter.
#pragma once
#include <vector>

#include "engine/world.h"

class CollectAnim : public eng::Component {
 public:
  eng::Ref<eng::GameObject> endTarget;  // scene: the gem counter
  eng::Template itemTemplate;           // scene: one coin
  int noOfItemsToGenerate = 1;          // scene
  float spawnRadius = 2;                // scene
  float moveRadius = 200;               // scene
  float timeToAnimate = 1;              // scene
  bool isCanvasCamera = false;          // scene
  int NoToAddInStore = 50;              // scene; not read
  std::vector<eng::Ref<eng::GameObject>> itemsReference;

  // Makes and launches one burst.
  void ShowAnim();
  // Hides the coins of the last burst and forgets them.
  void DestroyItems();
  // Does nothing; ShowAnim schedules it.
  void AddCoinsInStore() {}
  // The effect's routines end with its object: every coin still flying is released now.
  void OnDisable() override;
  // The scatter phase of one coin, moving its world / local position.
  eng::Routine MoveRoutine2DCanvas(eng::Ref<eng::GameObject> obj, float waitTime, float duration);
  eng::Routine MoveRoutine3DCanvas(eng::Ref<eng::GameObject> obj, float waitTime, float duration);
  // The final flight of one coin to where endTarget is when it starts.
  eng::Routine MoveToTarget2D(eng::Ref<eng::GameObject> obj, float waitTime, float duration);
  eng::Routine MoveToTarget3D(eng::Ref<eng::GameObject> obj, float waitTime, float duration);

 private:
  // The scatter of one coin, on its local or its world position.
  eng::Routine Scatter(eng::Ref<eng::GameObject> obj, float waitTime, float duration, bool local);
  // The final flight of one coin, flat (z = 0) or on all three axes.
  eng::Routine Fly(eng::Ref<eng::GameObject> obj, float waitTime, float duration, bool allAxes);
  // A coin whose flight is over is hidden and, since nothing can reach it any more,
  // released: coins are never reused, and keeping them would grow memory with every
  // reward for as long as the persistent tree lives.
  void Retire(eng::GameObject* coin);

  std::vector<eng::Ref<eng::GameObject>> live_;  // every coin not yet released, of every burst
};
