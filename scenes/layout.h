// Every layout number of the scenes: world positions of the board, the preview and
// the mascot, sorting orders, and the canvas rectangles of the screens.
#pragma once
#include "engine/math.h"

namespace layout {

// The least a touch target measures each way: 48 CSS px where the play area is
// narrowest, a 360 px wide phone page (1080 canvas units across).
inline constexpr float kTouchMin = 144;

// ---- world space (camera at the origin, portrait 9:16) ----
inline constexpr float kCameraSize = 0.64f;  // half the visible height
inline constexpr int kColumns = 5;
inline constexpr int kColumnCapacity = 5;
inline constexpr float kColumnSpacing = 0.115f;  // equal to the slot step, so blocks sit on a square grid
inline constexpr float kSlotStep = 0.115f;
inline constexpr float kFirstSlot = -0.855f;  // the columns' first drop height (local)
inline constexpr float kColumnY = 0.62f;      // column origin: slot 0 lands at world -0.235
// World height of the slot of a block `row` (0 at the bottom).
inline constexpr float slotWorldY(int row) {
  return kColumnY + kFirstSlot + kSlotStep * row;
}
// World x of column `col`.
inline constexpr float columnWorldX(int col) {
  return (col - (kColumns - 1) / 2.0f) * kColumnSpacing;
}

inline constexpr float kBlockRadius = 0.055f;       // collider
inline constexpr float kBlockDiameter = 0.106f;     // drawn disc
inline constexpr float kLineWidth = 0.026f;         // the chain line in block colours
inline constexpr float kLineRimWidth = 0.042f;      // the white rim under it
inline constexpr float kFingerLineWidth = 0.016f;   // from the chain's head to the finger
inline constexpr float kLabelCanvasScale = 0.001f;  // world units per label canvas unit
inline constexpr float kLabelCanvasSize = 100;      // label canvas rectangle (canvas units)

inline constexpr float kBoardCenterY = (slotWorldY(0) + slotWorldY(kColumnCapacity - 1)) / 2;
inline constexpr float kBoardWidth = kColumns * kColumnSpacing + 0.04f;
inline constexpr float kBoardHeight = kColumnCapacity * kSlotStep + 0.04f;

inline constexpr eng::Vec3 kPreviewPos{0.0f, 0.41f, 0};  // the preview block above the board
inline constexpr float kPreviewScale = 1.1f;
inline constexpr eng::Vec3 kMascotPos{-0.215f, -0.47f, 0};
inline constexpr float kMascotScale = 1.0f;
inline constexpr eng::Vec3 kDummyParentPos{0, -2.0f, 0};  // off screen
inline constexpr float kPopUpTilt = 7;                    // degrees
inline constexpr float kPopUpScale = 1.25f;
// The praise pop-up stands this far above the merged block's centre: its picture
// (tilted, kept on screen, even at the top of its burst) clears the block's disc.
inline constexpr float kPopUpLift = 0.175f;

// The swap: the two blocks fly to each other's places along an arc.
inline constexpr float kSwapSeconds = 0.25f;
inline constexpr float kSwapArc = 0.35f;       // the arc's height as a share of the distance
inline constexpr float kSwapArcMost = 0.09f;   // and at most this (world units)
inline constexpr int kSwapOrderLift = 8;       // the flying blocks draw over the others (under the pop-up)
// The idle hint: a finger traces the first blocks of a chain after this long untouched.
inline constexpr float kIdleHintSeconds = 5;
inline constexpr int kIdleHintBlocks = 4;
inline constexpr float kIdleTrailWidth = 0.02f;
// The bomb's blast.
inline constexpr float kBlastSeconds = 0.45f;
inline constexpr float kBlastFlashSeconds = 0.18f;
inline constexpr float kBlastRingReach = 2.4f;     // the ring's last scale
inline constexpr float kBlastSparkReach = 0.12f;   // world units
inline constexpr int kBlastSparks = 8;
inline constexpr float kBlastShakeSeconds = 0.3f;
inline constexpr float kBlastShakeWidth = 0.008f;  // world units, each way

// Sorting orders of world drawing (low first).
inline constexpr int kOrderBackdrop = -10;
inline constexpr int kOrderBoard = 0;
inline constexpr int kOrderBoardCell = 1;
inline constexpr int kOrderMascot = 4;
inline constexpr int kOrderHint = 9;
inline constexpr int kOrderDisc = 10;
inline constexpr int kOrderRing = 11;
inline constexpr int kOrderPulse = 12;
inline constexpr int kOrderSelection = 13;
inline constexpr int kOrderRefuseFlash = 13;  // never with the selection: one is play, the other a power-up
inline constexpr int kOrderLineRim = 14;
inline constexpr int kOrderLine = 15;
inline constexpr int kOrderLabel = 16;
inline constexpr int kOrderBlast = 20;
inline constexpr int kOrderIdleFinger = 25;  // over the labels: the hint reads above the board
inline constexpr int kOrderPopUp = 30;

// ---- screen space (canvas units, 1080 x 1920, origin at the centre, y up) ----
inline constexpr float kTopBarHeight = 190;
inline constexpr float kTopBarY = 960 - kTopBarHeight / 2 - 10;
inline constexpr float kCounterWidth = 280;
inline constexpr float kCounterHeight = kTouchMin;
inline constexpr float kCounterX = 350;  // gems left, crowns right of the score
inline constexpr float kScoreFont = 84;
inline constexpr float kCounterFont = 50;
inline constexpr float kIconSize = 86;

inline constexpr float kPowerButtonSize = 150;
inline constexpr eng::Vec2 kSwapButtonPos{120, -800};
inline constexpr eng::Vec2 kBombButtonPos{300, -800};
inline constexpr eng::Vec2 kPauseButtonPos{462, -800};
inline constexpr float kPauseButtonSize = kTouchMin;

inline constexpr eng::Vec2 kTitlePos{0, 590};
inline constexpr float kTitleFont = 150;
inline constexpr eng::Vec2 kBadgePos{0, 160};
inline constexpr float kBadgeSize = 230;
inline constexpr eng::Vec2 kPlayButtonPos{0, -300};
inline constexpr eng::Vec2 kPlayButtonSize{560, 190};
inline constexpr float kButtonFont = 80;

inline constexpr eng::Vec2 kTitleSize{960, 470};
inline constexpr eng::Vec2 kBestCardSize{520, 420};
inline constexpr float kTopBarWidth = 1040;

// Dialog cards (positions inside a card are relative to its centre).
inline constexpr float kDialogRadius = 64;
inline constexpr float kDialogTitleFont = 96;
inline constexpr float kCloseButtonSize = kTouchMin;
inline constexpr float kCloseInset = 80;           // from the card's top-right corner to the close button's centre
inline constexpr float kTitleGap = 10;             // kept free between a title and the close button
inline constexpr eng::Vec2 kDialogSize{900, 960};  // the new-block panel
inline constexpr eng::Vec2 kPauseDialog{760, 900};
inline constexpr eng::Vec2 kLevelDialog{800, 960};
inline constexpr eng::Vec2 kSettingsDialog{780, 820};
inline constexpr eng::Vec2 kSettingsRow{640, kTouchMin};  // sound, vibration, language
inline constexpr eng::Vec2 kShopDialog{860, 1060};
inline constexpr eng::Vec2 kDailyDialog{900, 1200};
inline constexpr eng::Vec2 kLeaderBoardDialog{920, 1380};
inline constexpr eng::Vec2 kProfileDialog{900, 1240};
inline constexpr eng::Vec2 kProfileEditDialog{860, 900};
inline constexpr float kMenuButtonSize = kTouchMin;
inline constexpr float kMenuButtonGap = 190;
inline constexpr float kMenuRowY = -600;
inline constexpr float kGiftDotSize = 44;  // the dot on the gift button when a gift is ready
inline constexpr float kSwitchSize = kTouchMin;
inline constexpr eng::Vec2 kDialogButtonSize{420, 150};
// The smallest buttons (links, edit).
inline constexpr eng::Vec2 kSmallButtonSize{300, kTouchMin};
inline constexpr eng::Vec2 kConfirmDialog{800, 560};
inline constexpr eng::Vec2 kOutOfMovesDialog{820, 980};
// The mascot's speech bubble (tutorial hints, power-up prompts), right of the mascot.
inline constexpr eng::Vec2 kHintBannerPos{185, -585};
inline constexpr eng::Vec2 kHintBannerSize{660, 160};
inline constexpr float kHintFont = 48;

// The new-block panel's reward meter: one sweep from end to end takes kMeterSweep
// seconds (a sine of pi / kMeterSweep radians a second); the needle's pointer stands
// above the bar, its tip at the bar's top edge.
inline constexpr float kMeterSweep = 1.5f;
inline constexpr float kMeterSpeed = 3.14159265f / kMeterSweep;

// Which screens are likely to show soonest in play (GameObject::showsSoon: their
// pictures are made ahead first): a new block comes often in a game's first minutes,
// a pause now and then; the rest wait their turn.
inline constexpr int kSoonNewBlock = 2;
inline constexpr int kSoonPause = 1;
inline constexpr eng::Vec2 kMeterPointerSize{56, 54};
inline constexpr float kMeterPointerY = 30 + 54 / 2.0f - 6;  // half the bar's height, half the pointer's, a little overlap
// The gems of a new block's claim before the meter's multiplier.
inline constexpr int kNewBlockBaseGems = 20;

// A long name shrinks to this share of its size, then ends in "…".
inline constexpr float kNameMinShrink = 0.6f;
// Characters a player name may have.
inline constexpr int kNameCharacterLimit = 20;

// Seconds between two timed interstitial requests.
inline constexpr float kTimerAdDelay = 120;
// Default web links of the menu (the store keys privacyPolicyUrl / storePageUrl override them).
inline constexpr const char* kPrivacyPolicyUrl = "https://example.com/chain-merge/privacy";
inline constexpr const char* kStorePageUrl = "https://example.com/chain-merge";

}  // namespace layout
