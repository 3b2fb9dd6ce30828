// A label whose text comes from the string table: set from its id at once, and again
// whenever the language changes.
#pragma once
#include <functional>
#include <string>

#include "engine/ui.h"
#include "engine/world.h"

class LocalizedText : public eng::Component {
 public:
  std::string id;
  std::function<std::string()> compose;  // when set, makes the text instead (placeholders filled)
  void Update() override;
  // Writes the text of `id` into the object's Text now.
  void Apply();

 private:
  int revision_ = -1;
};

// Gives a text its id in the string table: set now, and again at each language change.
eng::Text* Localize(eng::Text* t, std::string id);
// The same for a text made from the table by `compose` (an id with its placeholders).
eng::Text* Localize(eng::Text* t, std::function<std::string()> compose);
