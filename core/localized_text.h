// A label whose text comes from the string table: set from its id at once, and again
// whenever the language changes.
#pragma once
#include <string>

#include "engine/ui.h"
#include "engine/world.h"

class LocalizedText : public eng::Component {
 public:
  std::string id;
  void Update() override;
  // Writes the text of `id` into the object's Text now.
  void Apply();

 private:
  int revision_ = -1;
};

// Gives a text its id in the string table: set now, and again at each language change.
eng::Text* Localize(eng::Text* t, std::string id);
