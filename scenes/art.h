// The game's pictures, drawn from vector shapes: block parts, the board, praise
// words, icons, panels and buttons, and the mascot's parts.
#pragma once
#include <string_view>

#include "engine/sprite.h"

namespace art {

// Block parts. The disc is white-grey and takes the block colour as its tint.
eng::Sprite blockDisc();
// Dark edge and a soft shine, drawn untinted over the disc.
eng::Sprite blockRim();
// A thin light ring of half the disc's size; at its resting scale 2 it hugs the disc.
eng::Sprite blockPulse();
// A glow around a block, hidden unless something asks for a hint.
eng::Sprite blockHint();
// The highlight ring of a block picked for the swap.
eng::Sprite blockSelection();

// The bomb's blast: a hot flash, a light ring and one spark.
eng::Sprite blastFlash();
eng::Sprite blastRing();
eng::Sprite blastSpark();
// The idle hint's pointing finger (its tip at the sprite's centre) and the dot of its trail.
eng::Sprite hintFinger();
eng::Sprite hintDot();

// The sky behind everything: a soft vertical gradient with faint floating dots.
eng::Sprite backdrop();
// The faint slot under the preview block.
eng::Sprite previewSlot();
// The board's backdrop and one cell under each slot.
eng::Sprite boardBackdrop();
eng::Sprite boardCell();

// A praise word ("great", "awesome", "nice", "wow") as a styled picture.
eng::Sprite praise(std::string_view word);

// Counter icons and small button icons, `size` pixels square.
eng::Sprite gem(float size);
eng::Sprite crown(float size);
eng::Sprite pauseIcon(float size);
eng::Sprite swapIcon(float size);
eng::Sprite bombIcon(float size);

// Menu and settings icons, `size` pixels square, white on transparent.
eng::Sprite gearIcon(float size);
eng::Sprite giftIcon(float size);
eng::Sprite trophyIcon(float size);
eng::Sprite personIcon(float size);
eng::Sprite closeIcon(float size);
eng::Sprite videoIcon(float size);
eng::Sprite checkIcon(float size);
// A player avatar: a round friendly face on a coloured disc.
eng::Sprite avatarFace(float size, eng::Color body);
// The settings switches: a round face with a speaker or a phone, struck through when off.
eng::Sprite soundIcon(float size, bool on);
eng::Sprite vibrationIcon(float size, bool on);

// A rounded panel of exactly `size` canvas units, vertical gradient and a thin edge.
eng::Sprite panel(eng::Vec2 size, float radius, eng::Color top, eng::Color bottom, eng::Color edge);
// A raised button face of `size`: gradient face over a darker lip.
eng::Sprite button(eng::Vec2 size, eng::Color top, eng::Color bottom, eng::Color lip);
// A circular frame of diameter `size`.
eng::Sprite circleFrame(float size, float thickness, eng::Color color);
// A plain disc of diameter `size`, white to light grey (tint it).
eng::Sprite badgeDisc(float size);
// The reward meter's pointer: a rounded arrowhead of `size` pointing down.
eng::Sprite meterPointer(eng::Vec2 size);
// A speech bubble of `size` with its tail on the left, towards the mascot.
eng::Sprite speechBubble(eng::Vec2 size);
// The tutorial's touch marker: a fingertip-sized light disc.
eng::Sprite touchMarker();
// The game's title lettering.
eng::Sprite title();

// Mascot parts (a round, friendly blob): body, open and closed eyes, smile, kiss
// mouth, a hand, and the heart it blows.
eng::Sprite mascotBody();
eng::Sprite mascotEyesOpen();
eng::Sprite mascotEyesClosed();
eng::Sprite mascotSmile();
eng::Sprite mascotKiss();
eng::Sprite mascotHand();
eng::Sprite heart();

}  // namespace art
