// The language the game speaks: the player's choice from the settings (stored under
// keys::language), else the system's, else English.
#pragma once
#include <string_view>

#include "engine/world.h"

// Puts the player's language in use for this world and sets its text direction.
void ApplyLanguage(eng::World& w);
// The player picks a language in the settings: stored, and in use at once.
void ChooseLanguage(eng::World& w, std::string_view tag);
