// The analytics client the game reports to, and one that appends JSON lines to a file.
#pragma once
#include <functional>
#include <string>

enum class ProgressionStatus { Start, Complete, Fail };

// "start", "complete" or "fail".
const char* ToString(ProgressionStatus s);

class AnalyticsClient {
 public:
  virtual ~AnalyticsClient() = default;
  // Prepares the client; called on creation of the controller and by Initialize.
  virtual void Initialize() = 0;
  // Records one level-progression event; fire and forget.
  virtual void ProgressionEvent(ProgressionStatus status, const std::string& label1,
                                const std::string& label2) = 0;
};

// Appends one line per event to <folder>/analytics.jsonl:
//   {"time": <game seconds since start>, "status": "start", "label1": "LevelStart", "label2": "1"}
// "time" is the game clock (seconds since the world started), so scripted runs write the
// same file every time. With an empty folder nothing is written; when the file cannot be
// written the event is dropped and one line is logged, once.
class JsonlAnalyticsClient : public AnalyticsClient {
 public:
  // `clock` gives the "time" of each line, `log` takes the one warning line.
  JsonlAnalyticsClient(std::string folder, std::function<double()> clock,
                       std::function<void(std::string)> log);
  // Nothing to prepare: the file is opened for each event.
  void Initialize() override;
  // Appends the event's line.
  void ProgressionEvent(ProgressionStatus status, const std::string& label1,
                        const std::string& label2) override;
  // The file written to; "" when there is no folder.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::function<double()> clock_;
  std::function<void(std::string)> log_;
  bool warned_ = false;
};
