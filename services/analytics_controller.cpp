/*
 * Sends level start, completion and failure to the analytics client, each through Send, which adds
 * the level number. Awake has to run first, since without a client Send drops the event.
 */
#include "services/analytics_controller.h"

#include <string>

#include "core/stored_values.h"

void AnalyticsController::Awake() {
  instance = this;
  // A client set before Awake is kept.
  if (!client) {
    eng::World* w = &world();
    client = std::make_shared<JsonlAnalyticsClient>(
        w->platform()->analyticsFolder(), [w] { return w->time(); }, [w](std::string line) { w->warn(std::move(line)); });
  }
  client->Initialize();
}

void AnalyticsController::Initialize() {
  if (client) client->Initialize();
}

void AnalyticsController::OnPlayAnalytics() { Send(ProgressionStatus::Start, "LevelStart"); }

void AnalyticsController::LevelCompleteAnalytics() { Send(ProgressionStatus::Complete, "LevelComplete"); }

void AnalyticsController::LevelFailedAnalytics() { Send(ProgressionStatus::Fail, "LevelFail"); }

void AnalyticsController::Send(ProgressionStatus status, const char* label1) {
  if (!client) return;
  // The stored level counts from zero: a stored 0 is reported as "1".
  int level = stored::Get(world(), stored::levelno) + 1;
  client->ProgressionEvent(status, label1, std::to_string(level));
}
