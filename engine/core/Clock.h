#pragma once
// The game clock: scaled game time, real time, and the fixed physics step.

namespace engine {

class Clock {
 public:
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  // Longest frame the game clock accepts; a longer one is cut so physics does not spiral.
  float maximumDeltaTime = 1.0f / 3.0f;
  int targetFrameRate = 60;

  void BeginFrame(float realSeconds);
  void BeginFixedStep() { inFixedStep_ = true; }
  void EndFixedStep() {
    inFixedStep_ = false;
    fixedTime_ += fixedDeltaTime;
  }

  // Inside a fixed step, deltaTime is the fixed step.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  double fixedTime() const { return fixedTime_; }
  unsigned long long frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }

 private:
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  double fixedTime_ = 0;
  unsigned long long frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace engine
