// What the screen builders share: dialog cards, titles, overlay panels, the panel
// stack's registration, counters, reference blocks, close buttons and the avatar colours.
#pragma once
#include <functional>
#include <string>

#include "board/node_controller.h"
#include "engine/ui.h"
#include "engine/world.h"

class UiManager;

namespace scenes {

// A dialog card centred on its panel.
eng::GameObject* dialog(eng::GameObject* panel, const char* name, eng::Vec2 size, eng::Vec2 pos = {0, 0});
// A dialog's title (a string-table id), narrowed so that it keeps clear of the close
// button in the corner.
eng::Text* dialogTitle(eng::GameObject* d, eng::Vec2 dialogSize, float y, std::string line, float font, eng::Color color,
                       float outline = 8);
// A full-screen panel with a dimmed backdrop that takes the pointer.
eng::GameObject* overlayPanel(eng::GameObject* canvas, const char* name);
// Makes a panel known to the panel stack; `back` is what the back action does while it
// is on top (none: it closes).
void stackPanel(UiManager* ui, eng::GameObject* panel, std::function<void()> back = {});
// A screen opened from elsewhere: an overlay panel on the stack (`back` as stackPanel),
// hidden until it is opened.
eng::GameObject* stackedPanel(eng::GameObject* canvas, UiManager* ui, const char* name,
                              std::function<void()> back = {});
// A counter pill: an icon and a label; returns the label.
eng::Text* counter(eng::GameObject* parent, const char* name, eng::Vec2 pos, eng::Sprite icon);
// A hidden reference block: its colour and label feed a picture elsewhere.
NodeController* referenceBlock(eng::GameObject* parent, const char* name, bool menu);
// A close button in a dialog's top-right corner.
void closeButton(eng::GameObject* dialogObj, eng::Vec2 dialogSize, void (*action)());
// A dialog card with its title (a string-table id) at `titleY` and the close button
// that runs `close`.
eng::GameObject* closableDialog(eng::GameObject* panel, eng::Vec2 size, float titleY, std::string title, float font,
                                eng::Color color, void (*close)(), eng::Vec2 pos = {0, 0}, float outline = 8);
// The avatars of the profile and the leaderboards.
extern const eng::Color kAvatarColors[4];

}  // namespace scenes
