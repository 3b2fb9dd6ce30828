// Every key of the settings store, written once. Column keys are built by
// ColumnKey(columnName, childIndex).
#pragma once
#include <string>
#include <string_view>

namespace keys {

inline constexpr std::string_view levelno = "levelno";                  // int, completed levels
inline constexpr std::string_view coins = "coins";                      // int, level counter coins
inline constexpr std::string_view totalGems = "totalGems";              // int, gem balance
inline constexpr std::string_view totalCrowns = "totalCrowns";          // string, score display text
inline constexpr std::string_view score = "score";                      // string, running score
inline constexpr std::string_view extraBigNumberAddition = "extraBigNumberAddition";  // float
inline constexpr std::string_view baseId_Incremental = "baseId_Incremental";  // int, spawn window low end
inline constexpr std::string_view scoreMultipler = "scoreMultipler";    // int, score factor
inline constexpr std::string_view highestBaseID = "highestBaseID";      // int, best block exponent
inline constexpr std::string_view isFirstInit = "isFirstInit";          // int
inline constexpr std::string_view isUserNameSet = "isUserNameSet";      // int
inline constexpr std::string_view currentUserName = "currentUserName";  // string
inline constexpr std::string_view currentAvatar = "currentAvatar";      // int
inline constexpr std::string_view isSound = "isSound";                  // int, 1 = off
inline constexpr std::string_view isHaptic = "isHaptic";                // int, 1 = off
// Set once the first-launch tutorial has been played through (or skipped).
inline constexpr std::string_view tutorialDone = "tutorialDone";        // int
// The language the player picked in the settings (a BCP 47 tag); absent: the system's.
inline constexpr std::string_view language = "language";                // string

// The two web links of the menu; absent means the defaults of the scene data.
inline constexpr std::string_view privacyPolicyUrl = "privacyPolicyUrl";  // string
inline constexpr std::string_view storePageUrl = "storePageUrl";          // string

// The daily reward's own keys (a prefix no game key uses).
inline constexpr std::string_view dailyLastClaimDay = "dailyReward.lastClaimDay";  // int, local day number
inline constexpr std::string_view dailyStreak = "dailyReward.streak";              // int, 1..7 of the last claim
inline constexpr std::string_view dailyLatestDay = "dailyReward.latestSeenDay";    // int, written by earlier builds; not read

// Gems paid for a power-up whose swap or bomb has not happened yet; stored with the
// payment and removed when the power-up is used or refunded, so a game killed in the
// mode refunds them at its next start.
inline constexpr std::string_view powerUpPaid = "powerUp.paid";  // int, gems to give back
// 1 while the board in play is saved under the column keys (cleared when a board ends).
inline constexpr std::string_view savedBoard = "savedBoard";            // int

// The snapshot key of a column's block: the column's name, "_", the child index.
inline std::string ColumnKey(std::string_view columnName, int childIndex) {
  return std::string(columnName) + "_" + std::to_string(childIndex);
}

// How many blocks a column's snapshot holds: the column's name, then "_count".
inline std::string ColumnCountKey(std::string_view columnName) { return std::string(columnName) + "_count"; }

}  // namespace keys
