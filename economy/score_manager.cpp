#include "economy/score_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "board/game_controller.h"
#include "board/number_labels.h"
#include "core/keys.h"
#include "economy/economy_manager.h"
#include "economy/events.h"
#include "engine/numtext.h"

using ConsoleApplication1::helper;

namespace {

constexpr std::string_view kMaxText = "MAX";
constexpr double kMaxScore = std::numeric_limits<double>::max();

void StoreCrowns(eng::World& w, const std::string& text) {
  if (EconomyManager::instance)
    EconomyManager::instance->SetTotalCrowns(text);
  else
    w.store().SetString(keys::totalCrowns, text);
}

}  // namespace

void ScoreManager::Awake() { instance = this; }

std::string ScoreManager::DisplayText(double score) {
  if (std::isnan(score)) return std::string(kMaxText);
  if (score > 1000) {
    // The reduced value reads "MAX" for an infinite score and then does not parse.
    const std::optional<float> mantissa = eng::parseFloat(helper::ToMyNumberOneDigit(score));
    if (!mantissa || !std::isfinite(*mantissa)) return std::string(kMaxText);
    return eng::formatF(*mantissa, 2) + helper::ToMyNumber(score);
  }
  // Only whole, non-negative scores occur in play; a negative one shows as 0.
  const std::uint64_t whole = score > 0 ? static_cast<std::uint64_t>(score) : 0;
  return AbbrevationUtility::AbbreviateNumber(whole, false);
}

void ScoreManager::UpdateScore(double add) {
  const int multiplier = GameController::instance ? GameController::instance->scoreMultipler : 1;
  // The score stays a finite number from 0 up: a sum past the largest double stays at it,
  // so the stored text always reads back, and exactly (the round-trip format).
  const double sum = score + static_cast<double>(multiplier) * add;
  if (!std::isnan(sum)) score = std::clamp(sum, 0.0, kMaxScore);
  eng::StoreBatch batch(world().store());  // the score and the crowns are saved together
  world().store().SetString(keys::score, eng::formatRoundTrip(score));
  const std::string display = DisplayText(score);
  world().events().send(ScoreShown{display});
  StoreCrowns(world(), display);
}

void ScoreManager::Init() {
  world().log(world().remoteConfigBool("error") ? "True" : "False");
  const std::string stored = world().store().GetString(keys::score, "0");
  const std::optional<double> exact = eng::parseDouble(stored);
  // A number beyond the largest double (the 15-digit text of a score near it reads so)
  // and "Infinity" keep the score at the largest double; below 0 it is 0.
  const std::optional<double> parsed = exact ? exact : eng::parseDoubleSaturating(stored);
  if (!parsed) {
    world().warn("The stored score \"" + stored + "\" is not a number; the score starts from 0");
    score = 0;
  } else {
    score = std::clamp(*parsed, 0.0, kMaxScore);
    if (!exact || score != *exact)
      world().warn("The stored score \"" + stored + "\" is out of range; the score is " + eng::formatRoundTrip(score));
  }
  StoreCrowns(world(), stored);
  UpdateScore(0);
}

void ScoreManager::ResetExtraBigNumberAddition() { world().store().SetFloat(keys::extraBigNumberAddition, 0); }
