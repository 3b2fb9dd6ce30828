// The whole game, as the program runs it: scenes registered, scene 0 loaded, frames
// drawn offscreen by the headless driver, the pointer driven at world points.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/character_spawner.h"
#include "board/game_controller.h"
#include "board/node_controller.h"
#include "chain/node_selection_controller.h"
#include "core/game_manager.h"
#include "engine/store.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "platform/headless/headless.h"
#include "platform/headless/platform.h"
#include "scenes/scenes.h"

namespace scenetest {

struct Game {
  explicit Game(std::shared_ptr<eng::SettingsStore> store, bool noTutorial, uint32_t seed = 7,
                std::string dataFolder = "", std::string ads = "none", std::vector<std::string> locales = {})
      : platform({std::move(dataFolder), std::move(ads)}), world(seed) {
    platform.setLocales(std::move(locales));
    world.setPlatform(&platform);
    world.setStore(std::move(store));
    scenes::Options opt;
    opt.noTutorial = noTutorial;
    scenes::registerAll(world, opt);
    world.loadSceneNow(0);
    driver = std::make_unique<headless::Driver>(world);
  }

  // Taps a UI object by its path, through the pointer, and runs a frame after it.
  void tap(const std::string& path) {
    eng::GameObject* g = world.findPath(path);
    ASSERT_NE(g, nullptr) << path;
    // as a person does: not in the moment a panel that has just opened ignores taps
    for (int i = 0; i < 60 && eng::TapGuard::covers(g); ++i) driver->frame();
    eng::Vec2 c = eng::UiGeometry::screenRect(*g, world.viewport().playArea).center();
    driver->press(c);
    driver->frame();
    driver->release();
    driver->frame();
  }
  // Presses on the first block, moves over the others one frame each, releases.
  void drag(const std::vector<eng::Vec3>& path, bool release = true) {
    driver->pressWorld(path.front());
    driver->frames(2);
    for (size_t i = 1; i < path.size(); ++i) {
      driver->moveWorld(path[i]);
      driver->frames(2);
    }
    if (release) {
      driver->release();
      driver->frame();
    }
  }
  void save(const std::string& name) { EXPECT_TRUE(driver->savePng(name)) << name; }

  // The blocks of each column, bottom first.
  std::vector<std::vector<NodeController*>> columns() const {
    std::vector<std::vector<NodeController*>> out;
    GameController* board = GameController::instance.in(world);
    if (!board) return out;
    for (auto& col : board->characterSpawners) {
      out.emplace_back();
      if (!col) continue;
      eng::GameObject& g = col->gameObject();
      for (int i = 0; i < g.childCount(); ++i)
        if (auto* n = g.child(i)->getComponent<NodeController>()) out.back().push_back(n);
    }
    return out;
  }

  headless::Platform platform;  // the headless back end's services; outlives the world
  eng::World world;
  std::unique_ptr<headless::Driver> driver;
};

}  // namespace scenetest
