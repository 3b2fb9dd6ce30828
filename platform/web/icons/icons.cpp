// Draws the web page's icons with the game's own art: a block of the board under the
// crown of the best block, on the game's sky. Usage: web_icons FOLDER
// Writes icon-192.png, icon-512.png and icon-maskable-512.png (the block inside the
// middle 80 %, which launchers may cut to any shape).
#include <cstdio>
#include <memory>
#include <string>

#include "engine/world.h"
#include "platform/headless/headless.h"
#include "scenes/icon.h"

namespace {

// Draws one icon of `pixels` square; `fill` is the block's width as a share of the icon.
bool drawIcon(const std::string& path, int pixels, float fill) {
  eng::World w(1);
  w.setStore(std::make_shared<eng::MemoryStore>());
  headless::Driver driver(w, pixels, pixels);
  scenes::buildIcon(w, pixels, fill);
  if (!driver.savePng(path)) {
    std::fprintf(stderr, "web_icons: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: web_icons FOLDER\n");
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = drawIcon(dir + "/icon-192.png", 192, 0.6f) && drawIcon(dir + "/icon-512.png", 512, 0.6f) &&
            drawIcon(dir + "/icon-maskable-512.png", 512, 0.48f);
  return ok ? 0 : 1;
}
