// What the screens tell the folders above them, as events of the world (the rule is in
// engine/service.h).
#pragma once

// Back in a power-up mode, or the cancel on its banner: the mode ends and its gems come
// back (UiManager::CancelPowerUpMode).
struct PowerUpCancelAsked {};
