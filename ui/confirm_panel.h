// A yes-or-no question over everything else: "Restart? Your board will be lost",
// "Quit the game?". Yes runs the asker's action; No and back just close it.
#pragma once
#include <functional>
#include <string>

#include "engine/ui.h"
#include "engine/world.h"

class ConfirmPanel : public eng::Component {
 public:
  static inline eng::Service<ConfirmPanel> instance;
  eng::Ref<eng::GameObject> panel;  // scene: the overlay shown while asking
  eng::Ref<eng::Text> question;     // scene: the line asked

  // Registers the instance (the component sits on an object that stays active).
  void Awake() override;
  // Shows the panel with `text`; `onYes` runs once if the player says yes.
  void Ask(std::string text, std::function<void()> onYes);
  // The Yes and No buttons (and back, as No): closes the panel, then runs the action on yes.
  void Answer(bool yes);
  // The panel is up, waiting for an answer.
  bool asking() const;

 private:
  std::function<void()> onYes_;
};
