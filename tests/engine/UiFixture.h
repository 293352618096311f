/*
 * Gives each UI test a live runtime: the builders add objects to its active scene, and the pointer
 * helpers feed its input and then run a frame, so effects can be read on return. GoogleTest
 * creates a new fixture for each test, which brings back the empty scene and the screen size. A
 * scene has to be loaded before anything is made, because the builders create in the active one.
 */
#pragma once
// Shared by the UI suites: a runtime with an empty scene, an event system at the top of it, a
// known screen size, and builders for canvases and elements.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class UiTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  UiTest() {
    Log::SetConsoleEnabled(false);
    Screen::SetSize(1080, 1920);
    runtime.scenes().Register(0, "Main", [](Scene&) {});
    runtime.scenes().LoadScene(0);
    events = Make("EventSystem")->AddComponent<EventSystem>();
  }
  // The setting is static and would otherwise outlast the test.
  ~UiTest() override { Log::SetConsoleEnabled(true); }

  GameObject* Make(std::string name, GameObject* parent = nullptr) {
    return runtime.scenes().activeScene()->CreateObject(std::move(name), parent);
  }

  // A screen-space overlay canvas scaled from `reference`.
  Canvas* MakeCanvas(std::string name, Vec2 reference = {1080, 1920}, float match = 0) {
    GameObject* o = Make(std::move(name));
    o->AddComponent<RectTransform>();
    Canvas* canvas = o->AddComponent<Canvas>();
    canvas->SetReferenceResolution(reference);
    canvas->SetMatchWidthOrHeight(match);
    return canvas;
  }

  RectTransform* MakeRect(std::string name, GameObject* parent, Vec2 anchoredPosition, Vec2 size,
                          Vec2 anchorMin = Vec2(0.5f), Vec2 anchorMax = Vec2(0.5f), Vec2 pivot = Vec2(0.5f)) {
    RectTransform* rt = Make(std::move(name), parent)->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    // Goes last, as it is measured from the anchors to the pivot. With the centred defaults, 400 x
    // 40 at {0, 0} on a full-screen parent covers x 340..740 and y 940..980.
    rt->SetAnchoredPosition(anchoredPosition);
    return rt;
  }

  // A touch target: a rectangle with an image.
  Image* MakeImage(std::string name, GameObject* parent, Vec2 anchoredPosition, Vec2 size) {
    return MakeRect(std::move(name), parent, anchoredPosition, size)->gameObject()->AddComponent<Image>();
  }

  void Frames(int count = 1) {
    for (int i = 0; i < count; ++i) runtime.RunFrame(kFrame);
  }
  void Press(Vec2 screen) {
    runtime.input().PointerDown(screen);
    Frames();
  }
  void Move(Vec2 screen) {
    runtime.input().PointerMove(screen);
    Frames();
  }
  void Release() {
    // Releases where the pointer last was, so a Move before it decides what lies under the
    // release.
    runtime.input().PointerUp(runtime.input().pointerPosition());
    Frames();
  }
  // Takes two frames, one for the press and one for the release.
  void Tap(Vec2 screen) {
    Press(screen);
    Release();
  }

  // Outlives the locals of a test body, which listeners capture by reference, so events must not
  // be raised during teardown.
  Runtime runtime;
  EventSystem* events = nullptr;
};

}  // namespace engine
