#pragma once
// The replays the game keeps, as its menu offers them: the app knows where they lie and plays
// them. A fresh registry's shelf keeps none.
namespace engine {

class ReplayShelf {
 public:
  virtual ~ReplayShelf() = default;
  virtual bool HasBestMatch() const = 0;
  // The best match is played back once this run has been put away.
  virtual void WatchBestMatch() = 0;
};

class NoReplays : public ReplayShelf {
 public:
  bool HasBestMatch() const override { return false; }
  void WatchBestMatch() override {}
};

}  // namespace engine
