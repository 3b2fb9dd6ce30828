/*
 * Turns each progression event into one JSON object and appends it as a line to a file, opened
 * afresh per event and given up quietly after a single warning.
 */
#include "services/analytics_client.h"

#include <fstream>
#include <nlohmann/json.hpp>

const char* ToString(ProgressionStatus s) {
  switch (s) {
    case ProgressionStatus::Start: return "start";
    case ProgressionStatus::Complete: return "complete";
    case ProgressionStatus::Fail: return "fail";
  }
  return "?";
}

JsonlAnalyticsClient::JsonlAnalyticsClient(std::string folder, std::function<double()> clock,
                                           std::function<void(std::string)> log)
    : clock_(std::move(clock)), log_(std::move(log)) {
  // "logs" and "logs/" both give "logs/analytics.jsonl".
  if (!folder.empty()) path_ = folder + (folder.back() == '/' ? "" : "/") + "analytics.jsonl";
}

void JsonlAnalyticsClient::Initialize() {}

void JsonlAnalyticsClient::ProgressionEvent(ProgressionStatus status, const std::string& label1,
                                            const std::string& label2) {
  if (path_.empty()) return;
  nlohmann::ordered_json line;
  line["time"] = clock_ ? clock_() : 0.0;
  line["status"] = ToString(status);
  line["label1"] = label1;
  line["label2"] = label2;
  std::ofstream out(path_, std::ios::app);
  // The replace handler swaps invalid UTF-8 in a label for U+FFFD; the default handler would throw
  // out of the game's call.
  if (out) out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  // Tested after the write, so a failed open and a failed write both end here.
  if (!out && !warned_) {
    warned_ = true;
    if (log_) log_("Analytics: cannot write " + path_ + "; events are dropped");
  }
}
