// What the screens tell the folders above them, as events of the world (the rule is in
// engine/service.h).
#pragma once

// Back was pressed in a power-up mode: the mode ends and its gems come back.
struct PowerUpBackPressed {};
