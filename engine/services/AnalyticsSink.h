#pragma once
// The analytics SDK as the game uses it: a start, and progression events (a match started,
// completed or failed).
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };

const char* ToString(ProgressionStatus status);

struct ProgressionEvent {
  ProgressionStatus status = ProgressionStatus::Start;
  std::string progression;
  std::optional<int> score;

  bool operator==(const ProgressionEvent&) const = default;
};

class AnalyticsSink {
 public:
  AnalyticsSink() = default;
  AnalyticsSink(const AnalyticsSink&) = delete;
  AnalyticsSink& operator=(const AnalyticsSink&) = delete;
  virtual ~AnalyticsSink() = default;

  // Starts the SDK; later calls do nothing (the start-up component may call it more than once).
  void Initialize();
  bool initialized() const { return initialized_; }

  // An event without a progression name is dropped with a warning, as the SDK would reject it.
  void AddProgressionEvent(ProgressionStatus status, const std::string& progression,
                           std::optional<int> score = std::nullopt);

 protected:
  virtual void Start() = 0;
  virtual void Record(const ProgressionEvent& event) = 0;

 private:
  bool initialized_ = false;
};

// Keeps the events in memory, for tests.
class RecordingAnalytics : public AnalyticsSink {
 public:
  const std::vector<ProgressionEvent>& events() const { return events_; }

 protected:
  void Start() override {}
  void Record(const ProgressionEvent& event) override { events_.push_back(event); }

 private:
  std::vector<ProgressionEvent> events_;
};

}  // namespace engine
