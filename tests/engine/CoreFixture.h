#pragma once
// Shared by the engine core suites: a fresh runtime with a loaded empty scene per test, and a
// probe component that writes every callback it gets into one journal ("Name.Callback").
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

using Journal = std::vector<std::string>;

class Probe : public Behaviour<Probe> {
 public:
  explicit Probe(Journal& journal, std::string label = {}) : journal_(&journal), label_(std::move(label)) {}

  // Extra work a test hangs on one callback; it runs after the callback is noted.
  std::map<std::string, std::function<void(Probe&)>, std::less<>> hooks;
  // Updates are noted only when asked, so lifecycle journals stay short.
  bool noteUpdates = false;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { NoteUpdate("FixedUpdate"); }
  void Update() override { NoteUpdate("Update"); }
  void LateUpdate() override { NoteUpdate("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  std::string label() const { return label_.empty() ? gameObject()->name : label_; }

 private:
  void NoteUpdate(std::string_view what) {
    if (noteUpdates) Note(what);
    else Run(what);
  }
  void Note(std::string_view what) {
    journal_->push_back(label() + "." + std::string(what));
    Run(what);
  }
  void Run(std::string_view what) {
    if (auto it = hooks.find(what); it != hooks.end()) it->second(*this);
  }

  Journal* journal_;
  std::string label_;
};

class CoreTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  CoreTest() {
    Log::SetConsoleEnabled(false);
    runtime.scenes().Register(0, "Main", [](Scene&) {});
    runtime.scenes().Register(1, "Other", [this](Scene& s) {
      if (buildOther) buildOther(s);
    });
    runtime.scenes().LoadScene(0);
  }
  ~CoreTest() override { Log::SetConsoleEnabled(true); }

  Scene& scene() { return *runtime.scenes().activeScene(); }
  GameObject* Make(std::string name, GameObject* parent = nullptr) { return scene().CreateObject(std::move(name), parent); }
  Probe* MakeProbe(std::string name, GameObject* parent = nullptr) { return Make(std::move(name), parent)->AddComponent<Probe>(journal); }

  void Frames(int count, float seconds = kFrame) {
    for (int i = 0; i < count; ++i) runtime.RunFrame(seconds);
  }
  // The journal since the last call.
  Journal Take() { return std::exchange(journal, {}); }

  // Declared before the runtime: its teardown still writes to them.
  Journal journal;
  // What the "Other" scene holds when it loads.
  std::function<void(Scene&)> buildOther;
  Runtime runtime;
};

}  // namespace engine
