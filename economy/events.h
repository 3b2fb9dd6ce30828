// What the economy tells the folders above it, as events of the world (the rule is in
// engine/service.h).
#pragma once
#include <string>

// The score's display text, after every change of the score: the score label shows it.
struct ScoreShown {
  const std::string& text;
};
