/*
 * Ties each build index to the function that builds its scene; the boot and game builders keep
 * their own copy of the options.
 */
#include "scenes/scenes.h"

#include "engine/world.h"
#include "scenes/scene_builders.h"

namespace scenes {

void buildShowcase(eng::World& w);

void registerAll(eng::World& w, const Options& opt) {
  w.registerScene(0, [opt](eng::World& world) { buildBoot(world, opt); });
  w.registerScene(1, [opt](eng::World& world) { buildGame(world, opt); });
  w.registerScene(kShowcaseScene, buildShowcase);
}

}  // namespace scenes
