// Draws small known scenes through the real OpenGL renderer and checks pixels at known places.
// Needs a display (X11, Wayland, or SDL's offscreen driver with Mesa); skipped when none opens.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "backends/gl/GlRenderer.h"
#include "backends/gl/MipChain.h"
#include "backends/gl/ShaderSources.h"
#include "backends/gl/TextAtlas.h"
#include "backends/sdl/SdlDisplay.h"
#include "tests/backends/DisplayKeeper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessLayer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderNames.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/LocalRewardedAds.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace backends {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// The camera set up below shows 10 units of height on 240 pixels, so one world unit is 24 pixels
// and the view is about 6.67 units wide, with the world origin at screen point (80, 120). The
// places sampled in the tests follow from these numbers.
constexpr int kWidth = 160;
constexpr int kHeight = 240;

struct Pixel {
  int r, g, b;
};

// A 4 x 4 opaque texture of one colour. The alpha of `c` is not used, and each channel is cut down
// to a whole byte, so 0.8 becomes 204.
std::shared_ptr<engine::Texture> SolidTexture(Color c) {
  auto t = std::make_shared<engine::Texture>("solid", 4, 4);
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < 16; ++i)
    rgba.insert(rgba.end(), {static_cast<std::uint8_t>(c.r * 255), static_cast<std::uint8_t>(c.g * 255),
                             static_cast<std::uint8_t>(c.b * 255), 255});
  t->SetPixels(rgba);
  return t;
}

// Gives each test a fresh runtime with an empty scene, a hidden window and a camera. A test builds
// its objects with the Make helpers and calls Draw, which leaves the finished frame in `pixels`,
// where At and AtWorld look up single places. Another Draw overwrites that frame.
class GlRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Turned off ahead of the first possible skip; TearDown turns it on again, and gtest runs
    // TearDown after a skipped SetUp too.
    engine::Log::SetConsoleEnabled(false);
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.hidden = true;
    options.allowOffscreen = true;
    options.fixedFrameSeconds = 1.0f / 60.0f;
    std::string error;
    // Asked before this test opens its own window, so the drivers are already held when that
    // window comes and goes.
    if (!KeepDriversLoaded()) GTEST_SKIP() << "no display to draw on";
    display = SdlDisplay::Open(options, error);
    if (!display) GTEST_SKIP() << "no display to draw on: " << error;
    // The scene's builder is empty; each test adds what it needs once the scene has loaded.
    runtime.scenes().Register(0, "Main", [](engine::Scene&) {});
    runtime.scenes().LoadScene(0);
    runtime.SetDrawHook([this] { display->Present(); });

    engine::GameObject* cam = Make("Camera");
    // The camera looks along +z from here, so of two objects the one with the smaller z is nearer.
    cam->transform().SetLocalPosition({0, 0, -10});
    camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = 5;
    camera->backgroundColor = Color::Hex(0x202040);
  }
  void TearDown() override { engine::Log::SetConsoleEnabled(true); }

  engine::GameObject* Make(std::string name, engine::GameObject* parent = nullptr) {
    return runtime.scenes().activeScene()->CreateObject(std::move(name), parent);
  }

  engine::SpriteRenderer* MakeSprite(Vec3 at, Color color, float units) {
    engine::GameObject* o = Make("Sprite");
    o->transform().SetLocalPosition(at);
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    // The last argument is texels per unit: 4 texels at 4 / 2 = 2 per unit make a sprite 2 units
    // wide.
    r->sprite = std::make_shared<engine::Sprite>("solid", SolidTexture(color), 4.0f / units);
    return r;
  }

  engine::Canvas* MakeCanvas() {
    engine::GameObject* o = Make("Canvas");
    o->AddComponent<engine::RectTransform>();
    auto* canvas = o->AddComponent<engine::Canvas>();
    // The reference is the window's own size, so one canvas unit is one pixel and the tests can
    // use canvas positions as screen points.
    canvas->SetReferenceResolution({kWidth, kHeight});
    return canvas;
  }

  engine::RectTransform* MakeRect(engine::GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    auto* rt = Make("Element", parent)->AddComponent<engine::RectTransform>();
    // One point serves as both anchors and as the pivot, so `position` runs from that point of the
    // parent to the same point of the element. An anchor of {1, 0} with {-10, 10} puts the
    // lower-right corner 10 units in from both edges.
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
  }

  void Draw() {
    // Events queued by Click are taken in first, then the frame is run and drawn, and last it is
    // read back. The size checks guard the index arithmetic in At, which assumes kWidth by
    // kHeight.
    display->PollEvents(runtime.input());
    runtime.RunFrame(1.0f / 60.0f);
    int w = 0, h = 0;
    ASSERT_TRUE(display->ReadPixels(pixels, w, h));
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
  }
  // Screen pixels from the bottom-left, as the engine counts them.
  Pixel At(Vec2 screen) const {
    // Rows in `pixels` run from the top down, so screen y 0 is row 239. The point must lie inside
    // the window, as it is not range-checked.
    int x = static_cast<int>(screen.x), y = kHeight - 1 - static_cast<int>(screen.y);
    const std::uint8_t* p = &pixels[static_cast<size_t>((y * kWidth + x) * 4)];
    return {p[0], p[1], p[2]};
  }
  // World (-1.5, 2, 0) is screen point (80 - 36, 120 + 48) = (44, 168), which At reads from row
  // 71.
  Pixel AtWorld(Vec3 world) const { return At(Vec2(camera->WorldToScreenPoint(world))); }
  // A click of the left button at a screen point, as SDL delivers it (window y runs down).
  static void Click(Vec2 screen) {
    // Both events just wait in SDL's queue; they take effect when a later Draw polls them.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(screen.x);
      e.button.y = kHeight - 1 - static_cast<int>(screen.y);
      SDL_PushEvent(&e);
    }
  }

  // Members are destroyed in reverse order, so the display goes before the runtime; changing the
  // order of these two changes that.
  engine::Runtime runtime;
  std::unique_ptr<SdlDisplay> display;
  engine::Camera* camera = nullptr;
  std::vector<std::uint8_t> pixels;
};

// The margins leave room for small shifts of colour on the way through the renderer.
bool IsRed(Pixel p) { return p.r > 200 && p.g < 40 && p.b < 40; }

// One way through the renderer. The name becomes the suffix of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct PathCase {
  const char* name;
  int antiAliasing;
  bool post;
};

class GlRenderPathTest : public GlRenderTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(GlRenderPathTest, RedSpriteIsRedAtItsCentreAndNowhereElse) {
  engine::RenderSettings::SetAntiAliasing(GetParam().antiAliasing);
  if (GetParam().post) {
    camera->gameObject()->AddComponent<engine::PostProcessLayer>();
    Make("Volume")->AddComponent<engine::PostProcessVolume>();
  }
  MakeSprite({-1.5f, 2, 0}, Color{1, 0, 0, 1}, 2);
  Draw();
  // The sprite's edges lie 1 unit from its centre, so an offset of 0.9 is inside and 1.2 is
  // outside. The last point is the centre mirrored through the origin, which would be red if the
  // sprite were also drawn turned half round.
  EXPECT_TRUE(IsRed(AtWorld({-1.5f, 2, 0})));
  EXPECT_TRUE(IsRed(AtWorld({-1.5f + 0.9f, 2 - 0.9f, 0})));  // still inside, near a corner
  EXPECT_FALSE(IsRed(AtWorld({-1.5f + 1.2f, 2, 0})));        // just outside
  EXPECT_FALSE(IsRed(AtWorld({1.5f, -2, 0})));
}

INSTANTIATE_TEST_SUITE_P(Paths, GlRenderPathTest,
                         ::testing::Values(PathCase{"plain", 0, false}, PathCase{"smoothed", 4, false},
                                           PathCase{"postEffect", 0, true}, PathCase{"both", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GlRenderTest, TheWindowShowsTheFramePixelForPixelAndAScaledFrameSmaller) {
  MakeSprite({-1.5f, 2, 0}, Color{1, 0, 0, 1}, 2);
  MakeSprite({1.5f, -2, 0}, Color{0, 0, 1, 1}, 2);
  // A solid leaves its marks in the frame's alpha, which must not show through to the window.
  engine::GameObject* ball = Make("Ball");
  ball->transform().SetLocalPosition({1.5f, 2, 0});
  ball->AddComponent<engine::MeshRenderer>()->mesh = engine::Mesh::Sphere();
  // A renderer of the test's own, driven directly and not through Draw, so that its frame and what
  // it puts into the window can be compared.
  GlRenderer renderer;
  std::string error;
  ASSERT_TRUE(renderer.Initialize(error)) << error;
  renderer.DrawFrame(kWidth, kHeight);
  std::vector<std::uint8_t> frame;
  int w = 0, h = 0;
  ASSERT_TRUE(renderer.ReadFrame(frame, w, h));
  // The window's rows run from the bottom up; its alpha is not shown.
  auto window = [](int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width * height * 4));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The buffers have not been swapped since the blit, so the picture is still in the back
    // buffer.
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  };
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The window starts out pure green, so a pixel the blit misses, or one blended with the old
  // content through the frame's alpha, shows up as a difference.
  glClearColor(0, 1, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  renderer.BlitToWindow(kWidth, kHeight);
  std::vector<std::uint8_t> shown = window(kWidth, kHeight);
  size_t differing = 0;
  // Window row y is compared with frame row 239 - y, since the two run in opposite directions.
  // What is counted is differing colour channels, not pixels.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      for (size_t c = 0; c < 3; ++c)
        differing += shown[static_cast<size_t>((y * kWidth + x) * 4) + c] !=
                     frame[static_cast<size_t>(((kHeight - 1 - y) * kWidth + x) * 4) + c];
  EXPECT_EQ(differing, 0u);

  // At half size the picture fills the lower-left 80 x 120 pixels, so a world point's screen
  // position is halved too: (44, 168) becomes (22, 84). The rows already run upwards here, so
  // halfAt does not flip them.
  renderer.BlitToWindow(kWidth / 2, kHeight / 2);
  shown = window(kWidth / 2, kHeight / 2);
  auto halfAt = [&](Vec3 world) {
    Vec2 s = Vec2(camera->WorldToScreenPoint(world)) / 2.0f;
    const std::uint8_t* p = &shown[static_cast<size_t>((static_cast<int>(s.y) * (kWidth / 2) + static_cast<int>(s.x)) * 4)];
    return Pixel{p[0], p[1], p[2]};
  };
  EXPECT_TRUE(IsRed(halfAt({-1.5f, 2, 0})));
  EXPECT_GT(halfAt({1.5f, -2, 0}).b, 200);
  EXPECT_FALSE(IsRed(halfAt({1.5f, 2, 0})));
}

TEST_F(GlRenderTest, HigherSortingOrderDrawsOnTop) {
  // The red sprite is made first, so drawing in order of creation would put the blue one on top
  // and fail the test.
  MakeSprite({0, 0, 0}, Color{1, 0, 0, 1}, 2)->sortingOrder = 5;
  MakeSprite({0, 0, 0}, Color{0, 0, 1, 1}, 2)->sortingOrder = 1;
  Draw();
  EXPECT_TRUE(IsRed(AtWorld({0, 0, 0})));
}

TEST_F(GlRenderTest, LitSphereShowsItsColourInFrontOfTheBackground) {
  engine::GameObject* o = Make("Ball");
  o->transform().SetLocalScale(Vec3(3));
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->mesh = engine::Mesh::Sphere();
  auto material = std::make_shared<engine::Material>("Piece");
  material->SetColor("_Color", Color{0, 0.8f, 0, 1});
  r->SetSharedMaterial(material);
  Draw();
  Pixel centre = AtWorld({0, 0, 0});
  // Lighting changes the material's green, so the ball is held to loose bounds. The background is
  // not lit and has to keep its exact bytes, 0x20 and 0x40.
  EXPECT_GT(centre.g, 100);
  EXPECT_LT(centre.r, 120);
  Pixel outside = AtWorld({0, 4, 0});
  EXPECT_EQ(outside.g, 0x20);
  EXPECT_EQ(outside.b, 0x40);
}

// What lies wholly outside the view is left out of the frame; what only starts outside it is not.
TEST_F(GlRenderTest, ABallAndASpriteReachingIntoTheViewFromBeyondItsEdgesAreDrawn) {
  engine::GameObject* o = Make("Ball");
  o->transform().SetLocalPosition({-4.5f, 0, 0});  // the view ends at x = -3.33
  o->transform().SetLocalScale(Vec3(3));
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->mesh = engine::Mesh::Sphere();
  auto material = std::make_shared<engine::Material>("Piece");
  material->SetColor("_Color", Color{0, 0.8f, 0, 1});
  r->SetSharedMaterial(material);
  // Reaches from 4.8 to 6.8 in y, so its centre is outside the view and just the lowest 0.2 units
  // show; leaving sprites out by their centre would lose it. The check at 4.9 falls in that strip.
  MakeSprite({0, 5.8f, 0}, Color{1, 0, 0, 1}, 2);  // the view ends at y = 5
  Draw();
  // This is 80 - 3.2 * 24 = 3.2, the fourth pixel column from the left, where the ball reaches
  // into the view although its centre does not.
  Pixel ball = AtWorld({-3.2f, 0, 0});
  EXPECT_GT(ball.g, 100);
  EXPECT_LT(ball.r, 120);
  EXPECT_TRUE(IsRed(AtWorld({0, 4.9f, 0})));
}

// The edges of solids are smoothed, as multisampling would; pictures, smooth already, are not.
TEST_F(GlRenderTest, SmoothingChangesTheOutlineOfABallAndNotTheEdgeOfASprite) {
  engine::GameObject* o = Make("Ball");
  o->transform().SetLocalPosition({-1, 1.5f, 0});
  o->transform().SetLocalScale(Vec3(2.5f));
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->mesh = engine::Mesh::Sphere();
  auto material = std::make_shared<engine::Material>("Piece");
  material->SetColor("_Color", Color{0, 0.8f, 0, 1});
  r->SetSharedMaterial(material);
  MakeSprite({1, -2.5f, 0}, Color{1, 0, 0, 1}, 1.5f);
  Draw();
  // Copied, because the next Draw overwrites `pixels`.
  std::vector<std::uint8_t> plain = pixels;
  engine::RenderSettings::SetAntiAliasing(2);
  Draw();
  // Counts differing channels in the rectangle between two world corners. The rows run downwards,
  // so the upper corner gives the first row and the lower one the last.
  auto changedPixels = [&](Vec3 lowerLeft, Vec3 upperRight) {
    Vec2 a(camera->WorldToScreenPoint(lowerLeft)), b(camera->WorldToScreenPoint(upperRight));
    int changed = 0;
    for (int y = kHeight - 1 - static_cast<int>(b.y); y <= kHeight - 1 - static_cast<int>(a.y); ++y)
      for (int x = static_cast<int>(a.x); x <= static_cast<int>(b.x); ++x)
        for (int c = 0; c < 3; ++c) changed += pixels[static_cast<size_t>((y * kWidth + x) * 4 + c)] != plain[static_cast<size_t>((y * kWidth + x) * 4 + c)];
    return changed;
  };
  // The rectangles do not overlap, so each count belongs to one shape. The sprite spans 0.25 to
  // 1.75 in x and -3.25 to -1.75 in y, so the second rectangle holds all four of its edges with a
  // quarter unit to spare.
  EXPECT_GT(changedPixels({-2.5f, 0, 0}, {0.5f, 3, 0}), 0);
  EXPECT_EQ(changedPixels({0, -3.5f, 0}, {2, -1.5f, 0}), 0);
}

// A sprite's quad is cut to the painted part of its picture; the painted part stays where the
// whole picture put it, flipped or not.
TEST_F(GlRenderTest, APictureMostlyTransparentShowsItsPaintedCornerWhereTheWholePicturePutsIt) {
  struct Case {
    bool flipX, flipY;
    Vec3 painted;
  };
  // `painted` is the centre of the red square. At 16 texels per unit, texels 40 to 56 are 2.5 to
  // 3.5 units from the picture's edge; less the 2 units to its middle, that is 0.5 to 1.5, with
  // the centre at 1. A flip negates the coordinate of its axis.
  for (Case c : {Case{false, false, {1, 1, 0}}, Case{true, false, {-1, 1, 0}}, Case{false, true, {1, -1, 0}},
                 Case{true, true, {-1, -1, 0}}}) {
    SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
    // 64 x 64 texels, rows from the bottom up, red only in [40, 56) x [40, 56).
    auto texture = std::make_shared<engine::Texture>("corner", 64, 64);
    std::vector<std::uint8_t> rgba(64 * 64 * 4, 0);
    for (int y = 40; y < 56; ++y)
      for (int x = 40; x < 56; ++x) {
        std::uint8_t* p = &rgba[static_cast<size_t>((y * 64 + x) * 4)];
        p[0] = 255;
        p[3] = 255;
      }
    texture->SetPixels(rgba);
    engine::GameObject* o = Make("Corner");
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->sprite = std::make_shared<engine::Sprite>("corner", texture, 16.0f);  // 4 x 4 units
    r->flipX = c.flipX;
    r->flipY = c.flipY;
    Draw();
    EXPECT_TRUE(IsRed(AtWorld(c.painted)));
    // The square reaches half a unit from its centre, so 0.4 is still red on both axes and 0.6 is
    // past the edge. Together these catch a quad that is cut correctly but stretched or shifted.
    EXPECT_TRUE(IsRed(AtWorld(c.painted + Vec3(0.4f, 0.4f, 0))));
    EXPECT_FALSE(IsRed(AtWorld(c.painted + Vec3(0.6f, 0, 0))));
    EXPECT_FALSE(IsRed(AtWorld(c.painted - Vec3(0.6f, 0, 0))));
    // The opposite corner and the one mirrored in x would be red if a flip were ignored or applied
    // to the wrong axis.
    EXPECT_FALSE(IsRed(AtWorld(-c.painted)));
    EXPECT_FALSE(IsRed(AtWorld({-c.painted.x, c.painted.y, 0})));
    // Switched off so that the next case is drawn alone.
    o->SetActive(false);
  }
}

// Closed meshes are drawn by their near side only: a red ball inside a green one stays hidden,
// also when the green one is mirrored.
TEST_F(GlRenderTest, TheNearSideOfAClosedMeshHidesWhatIsInsideIt) {
  auto ball = [this](const char* name, Vec3 at, Vec3 scale, Color color) {
    engine::GameObject* o = Make(name);
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalScale(scale);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = engine::Mesh::Sphere();
    auto material = std::make_shared<engine::Material>("Piece");
    material->SetColor("_Color", color);
    r->SetSharedMaterial(material);
  };
  ball("Outer", {-2, 0, 0}, Vec3(3), Color{0, 0.8f, 0, 1});
  // Seen from z = -10, the near side of the outer ball comes first, then this ball around z =
  // -0.75, then the outer ball's far side. If the near side were the one left out, red would show
  // through.
  ball("Inner", {-2, 0, -0.75f}, Vec3(0.5f), Color{1, 0, 0, 1});
  // A negative scale on one axis reverses the winding of the triangles as the camera sees them, so
  // a renderer that drops far sides by winding has to allow for it.
  ball("MirroredOuter", {2, 0, 0}, Vec3(-3, 3, 3), Color{0, 0.8f, 0, 1});
  ball("MirroredInner", {2, 0, -0.75f}, Vec3(0.5f), Color{1, 0, 0, 1});
  Draw();
  for (float x : {-2.0f, 2.0f}) {
    Pixel centre = AtWorld({x, 0, -1.5f});
    EXPECT_GT(centre.g, 100) << x;
    EXPECT_LT(centre.r, 120) << x;
  }
}

TEST_F(GlRenderTest, UiImageSitsAtItsAnchoredPlace) {
  engine::Canvas* canvas = MakeCanvas();
  // Anchored to the lower-right corner, 10 units in from both edges.
  auto* rt = MakeRect(canvas->gameObject(), {1, 0}, {-10, 10}, {40, 30});
  rt->gameObject()->AddComponent<engine::Image>()->color = Color{0, 1, 0, 1};
  Draw();
  auto green = [](Pixel p) { return p.g > 200 && p.r < 40 && p.b < 40; };
  // The image covers x 110 to 150 and y 10 to 40. The first two points are its middle and a spot
  // just inside its lower-left corner; the other two lie 5 pixels past its right edge and 5 above
  // its top.
  EXPECT_TRUE(green(At({kWidth - 10 - 20, 10 + 15})));
  EXPECT_TRUE(green(At({kWidth - 10 - 38, 10 + 2})));
  EXPECT_FALSE(green(At({kWidth - 5, 10 + 15})));
  EXPECT_FALSE(green(At({kWidth - 30, 45})));
}

TEST_F(GlRenderTest, TextIsDrawnInsideItsLabel) {
  engine::Canvas* canvas = MakeCanvas();
  // Hangs 20 units below the top edge and so covers x 10 to 150 and y 170 to 220; bright pixels
  // below 170 have left the label.
  auto* rt = MakeRect(canvas->gameObject(), {0.5f, 1}, {0, -20}, {140, 50});
  auto* text = rt->gameObject()->AddComponent<engine::Text>();
  text->text = "Hello 123";
  text->fontSize = 28;
  text->alignment = engine::TextAnchor::MiddleCenter;
  Draw();
  int inked = 0, inkedBelow = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      Pixel p = At({static_cast<float>(x), static_cast<float>(y)});
      // The background's channels are 0x20, 0x20 and 0x40, far under 150, so it is not counted as
      // ink.
      if (p.r > 150 && p.g > 150 && p.b > 150) (y >= kHeight - 70 ? inked : inkedBelow)++;
    }
  EXPECT_GT(inked, 150);  // a whole label of glyph strokes
  // Glyphs drawn as filled boxes would cover much more of the label than strokes do.
  EXPECT_LT(inked, 140 * 50 / 2);
  EXPECT_EQ(inkedBelow, 0);
}

// Titles and buttons take the display face; what it lacks, and everything when it is missing,
// comes from the body face.
TEST_F(GlRenderTest, TheDisplayFaceFallsBackToTheBodyFaceForWhatItCannotDraw) {
  TextAtlas both;
  std::string error;
  ASSERT_TRUE(both.Open(GlRenderer::kFontPath, GlRenderer::kDisplayFontPath, error)) << error;
  if (!both.hasDisplayFace()) GTEST_SKIP() << "the display font is not installed (scripts/setup)";
  // The summed advances of the same letters at the same size tell which face supplied them.
  auto width = [](TextAtlas& atlas, engine::TextFont font) {
    float sum = 0;
    for (char32_t c : std::u32string(U"mergedrop")) sum += atlas.GetGlyph(font, 40, c).advance;
    return sum;
  };
  EXPECT_TRUE(both.GetGlyph(engine::TextFont::Display, 40, U'a').inked);
  EXPECT_NE(width(both, engine::TextFont::Display), width(both, engine::TextFont::Body)) << "two different faces";
  EXPECT_TRUE(both.GetGlyph(engine::TextFont::Display, 40, U'\u25b6').inked) << "the play mark of the ad badge";

  TextAtlas bodyOnly;
  // A display font that cannot be opened is not an error: Open still succeeds, and a request for
  // the display face gets the body face's advances.
  ASSERT_TRUE(bodyOnly.Open(GlRenderer::kFontPath, "/nonexistent/Display.ttf", error)) << error;
  EXPECT_FALSE(bodyOnly.hasDisplayFace());
  EXPECT_EQ(width(bodyOnly, engine::TextFont::Display), width(both, engine::TextFont::Body));
}

// A full atlas grows to a new texture, and the glyphs laid out from the old one keep it until
// the frame is drawn.
TEST_F(GlRenderTest, AFullTextAtlasGrowsAndTheGlyphsLaidOutBeforeKeepTheirTexture) {
  TextAtlas atlas;
  std::string error;
  ASSERT_TRUE(atlas.Open(GlRenderer::kFontPath, GlRenderer::kDisplayFontPath, error)) << error;
  ASSERT_EQ(atlas.size(), TextAtlas::kFirstAtlasSize);
  std::vector<PlacedGlyph> before, after;
  // Wide enough for either text on a single line at the largest size.
  TextBox box{100000, 1000, engine::TextAnchor::UpperLeft, false};
  atlas.Layout("ABC", engine::TextFont::Body, TextAtlas::kLargestPixelSize, box, before);
  // The three letters before fit the first texture; these 23 at the largest size do not, and force
  // the atlas to grow.
  atlas.Layout("DEFGHIJKLMNOPQRSTUVWXYZ", engine::TextFont::Body, TextAtlas::kLargestPixelSize, box, after);
  ASSERT_EQ(before.size(), 3u);
  ASSERT_EQ(after.size(), 23u);
  EXPECT_EQ(atlas.size(), TextAtlas::kLargestAtlasSize);
  GLuint first = before.front().texture, last = after.back().texture;
  EXPECT_EQ(before.back().texture, first);
  // The second layout starts and ends on the same texture although the atlas grew because of it,
  // so its early glyphs must not be left pointing at the old one.
  EXPECT_EQ(after.front().texture, last);
  EXPECT_NE(first, last);
  EXPECT_TRUE(glIsTexture(first));
  EXPECT_TRUE(glIsTexture(last));
  // Until this call the old texture has to exist, because the glyphs in `before` still name it.
  // Afterwards just the new one is left.
  atlas.ReleaseOldTexture();
  EXPECT_FALSE(glIsTexture(first));
  EXPECT_TRUE(glIsTexture(last));
}

TEST_F(GlRenderTest, MipLevelsMadeOnTheCpuAreTheSoftwareDriversOwn) {
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // OpenGL leaves the filter behind glGenerateMipmap to the driver, so byte-for-byte equality can
  // be asked of this one driver but not of others.
  if (!renderer || !std::string(renderer).starts_with("llvmpipe")) GTEST_SKIP() << "not Mesa's software driver";
  // Even and odd sides, ones that reach a single row or column first, noise in every channel.
  const std::pair<int, int> sizes[] = {{64, 64}, {67, 33}, {340, 213}, {7, 5}, {3, 1}, {1, 6}};
  std::uint32_t noise = 12345;
  for (auto [width, height] : sizes) {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width * height * 4));
    // The fixed seed gives the same bytes in each run. The top byte is taken because the low bits
    // of a generator of this kind repeat after a short period.
    for (std::uint8_t& byte : rgba) byte = static_cast<std::uint8_t>((noise = noise * 1664525u + 1013904223u) >> 24);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glFinish();
    MipLevel level{width, height, rgba};
    // Level 0 is the image itself, and each further level is made from the previous one: 7 x 5
    // gives 3 x 2 and then 1 x 1, where the loop ends. The assert stops at the first level that
    // differs, before later ones inherit the difference.
    for (int i = 1; level.width > 1 || level.height > 1; ++i) {
      level = HalveImage(level.rgba.data(), level.width, level.height);
      std::vector<std::uint8_t> drivers(level.rgba.size());
      glGetTexImage(GL_TEXTURE_2D, i, GL_RGBA, GL_UNSIGNED_BYTE, drivers.data());
      ASSERT_EQ(level.rgba, drivers) << width << "x" << height << ", level " << i << " (" << level.width << "x"
                                     << level.height << ")";
    }
    glDeleteTextures(1, &texture);
  }
}

TEST_F(GlRenderTest, ScreenshotIsAPngOfTheFrame) {
  MakeSprite({0, 0, 0}, Color{1, 0, 0, 1}, 2);
  Draw();
  std::string path = (std::filesystem::temp_directory_path() / "mergedrop_gl_shot.png").string();
  ASSERT_TRUE(display->SaveScreenshot(path));
  std::ifstream in(path, std::ios::binary);
  // A PNG starts with 8 signature bytes, then the first chunk's 4-byte length and 4-byte name,
  // then the width at byte 16 and the height at byte 20, both big-endian. So 24 bytes are enough.
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  EXPECT_EQ(header[1], 'P');
  EXPECT_EQ(header[2], 'N');
  auto be32 = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
  EXPECT_EQ(be32(16), kWidth);
  EXPECT_EQ(be32(20), kHeight);
  std::filesystem::remove(path);
}

// Shaders are built when a frame first asks for them: every one of them builds, the finishing
// pass too, and a name without a shader draws as a sprite with a warning, once.
TEST_F(GlRenderTest, EveryShaderBuildsOnFirstUseAndAnUnknownOneDrawsAsASprite) {
  engine::LogCapture log;
  engine::RenderSettings::SetAntiAliasing(2);
  camera->gameObject()->AddComponent<engine::PostProcessLayer>();
  Make("Volume")->AddComponent<engine::PostProcessVolume>();
  // One sprite for each listed shader, so a shader added to the list is covered without a change
  // here. They stay within half a unit of the origin, clear of the red sprite that is sampled
  // below.
  for (const MaterialShaderSource& source : MaterialShaderSources())
    MakeSprite({0, 0, 0}, Color::White(), 1)->SetSharedMaterial(std::make_shared<engine::Material>(std::string(source.name)));
  MakeSprite({-1.5f, 2, 0}, Color{1, 0, 0, 1}, 2)->SetSharedMaterial(std::make_shared<engine::Material>("NoSuchShader"));
  Draw();
  // The second frame asks for the missing shader again and must not repeat the warning.
  Draw();
  EXPECT_TRUE(IsRed(AtWorld({-1.5f, 2, 0})));
  // Exactly one line is allowed, so a message about any of the real shaders fails the test as
  // well.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warning);
  EXPECT_NE(log.lines()[0].text.find("NoSuchShader"), std::string::npos) << log.lines()[0].text;
}

TEST_F(GlRenderTest, MaterialParametersAreTheShadersUniforms) {
  auto* r = MakeSprite({0, 0, 0}, Color::White(), 6);
  auto gradient = std::make_shared<engine::Material>(std::string(engine::shaders::kGradient));
  gradient->SetColor("_TopColor", Color{1, 0, 0, 1});
  // The name has to be spelled just as the shader spells its uniform, including the single "t".
  gradient->SetColor("_BotomColor", Color{0, 0, 1, 1});
  r->SetSharedMaterial(gradient);
  Draw();
  // The sprite reaches from -3 to 3, so these points lie 0.2 units inside its ends, where one of
  // the two colours should clearly dominate.
  Pixel top = AtWorld({0, 2.8f, 0}), bottom = AtWorld({0, -2.8f, 0});
  EXPECT_GT(top.r, 200);
  EXPECT_LT(top.b, 40);
  EXPECT_GT(bottom.b, 200);
  EXPECT_LT(bottom.r, 40);
}

TEST_F(GlRenderTest, TiledBackgroundRepeatsItsTextureScaleTimesPerUnit) {
  // Left half red, right half blue.
  auto tile = std::make_shared<engine::Texture>("tile", 2, 1);
  tile->SetPixels({255, 0, 0, 255, 0, 0, 255, 255});
  auto* r = MakeSprite({0, 0, 0}, Color::White(), 8);
  auto material = std::make_shared<engine::Material>(std::string(engine::shaders::kTiledBackground));
  material->SetTexture("_Texture2D", tile);
  material->SetFloat("_Scale", 0.5f);  // one tile every two units
  r->SetSharedMaterial(material);
  Draw();
  auto red = [](Pixel p) { return p.r > 200 && p.b < 60; };
  auto blue = [](Pixel p) { return p.b > 200 && p.r < 60; };
  // At half a tile per unit, x = 0.4 falls 0.2 into a tile, in the red half, and 1.6 falls at 0.8,
  // in the blue half. 2.4 gives 1.2, which wraps to 0.2, and -0.4 gives -0.2, which wraps to 0.8,
  // so repetition is checked in both directions.
  EXPECT_TRUE(red(AtWorld({0.4f, 0, 0})));
  EXPECT_TRUE(blue(AtWorld({1.6f, 0, 0})));
  EXPECT_TRUE(red(AtWorld({2.4f, 0, 0})));  // the next tile
  EXPECT_TRUE(blue(AtWorld({-0.4f, 0, 0})));
}

TEST_F(GlRenderTest, RevealShowsTheUnhiddenPartInColourAndLockedObjectsDark) {
  auto reveal = [&](float fillRate, float unlocked, float x) {
    auto* r = MakeSprite({x, 0, 0}, Color{0, 0.8f, 0, 1}, 2.5f);
    auto material = std::make_shared<engine::Material>(std::string(engine::shaders::kReveal));
    material->SetFloat("FillRate", fillRate);
    material->SetFloat("_Unlocked", unlocked);
    r->SetSharedMaterial(material);
  };
  reveal(0.5f, 1, -1.5f);
  // Nothing of this object is hidden, so its darkness can come from `_Unlocked` alone. 0.02 is the
  // same value as UnlockableObjectsManager::kLockedLook.
  reveal(0, 0.02f, 1.5f);
  Draw();
  // The sprite spans -1.25 to 1.25 in y, so with half of it hidden the border lies at 0 and the
  // two points fall well inside the revealed lower half and the hidden upper half.
  Pixel low = AtWorld({-1.5f, -0.9f, 0}), high = AtWorld({-1.5f, 0.9f, 0});
  EXPECT_GT(low.g, low.r + 60);                          // revealed: in colour
  EXPECT_LT(std::abs(high.g - high.r), 30);              // hidden: a grey silhouette
  Pixel locked = AtWorld({1.5f, 0, 0});
  // The sprite's own green is 204, so a value below 70 is clearly darkened.
  EXPECT_LT(locked.g, 70);
}

TEST_F(GlRenderTest, UiImagesAreCutToTheirMask) {
  engine::Canvas* canvas = MakeCanvas();
  // A 40 x 40 viewport at the lower-left corner holding a wider green image.
  auto* viewport = MakeRect(canvas->gameObject(), {0, 0}, {10, 10}, {40, 40});
  viewport->gameObject()->AddComponent<engine::RectMask2D>();
  // Runs from x = 10 to 130, while the viewport ends at 50. The point (70, 30) is therefore inside
  // the image and outside the mask, and green there would mean that the mask had no effect.
  auto* content = MakeRect(viewport->gameObject(), {0, 0}, {0, 0}, {120, 40});
  content->gameObject()->AddComponent<engine::Image>()->color = Color{0, 1, 0, 1};
  Draw();
  EXPECT_GT(At({30, 30}).g, 200);
  EXPECT_LT(At({70, 30}).g, 100);  // past the viewport's right edge
}

TEST_F(GlRenderTest, TheAdPageCoversTheGameAndItsCloseButtonTakesAWindowClick) {
  Make("EventSystem")->AddComponent<engine::EventSystem>();
  MakeSprite({0, 0, 0}, Color{1, 0, 0, 1}, 4);
  // The reference form of the cast throws when the service is of another type, so the test fails
  // here and not at some later step.
  auto& ads = dynamic_cast<engine::LocalRewardedAds&>(runtime.services().ads());
  ads.loadSeconds = 0;
  // 0.2 seconds are 12 frames of 1/60, well within the 60 frames allowed for the countdown below.
  ads.countdownSeconds = 0.2f;
  ads.SetSdkKey("key");
  ads.Initialize();
  // The waits run real frames until a state is reached, each with a limit, so a state that does
  // not come fails a later assert instead of hanging the test.
  for (int i = 0; i < 10 && !ads.isInitialized(); ++i) Draw();
  ads.LoadRewardedAd("unit");
  for (int i = 0; i < 10 && !ads.IsRewardedAdReady("unit"); ++i) Draw();
  ASSERT_TRUE(ads.IsRewardedAdReady("unit"));
  ads.ShowRewardedAd("unit");
  for (int i = 0; i < 10 && !ads.adOnScreen(); ++i) Draw();
  ASSERT_TRUE(ads.adOnScreen());
  // The red sprite spans the middle of the view, so red here would mean that the page does not
  // cover the game.
  EXPECT_FALSE(IsRed(AtWorld({0, 0, 0})));

  for (int i = 0; i < 60 && !ads.canClose(); ++i) Draw();
  ASSERT_TRUE(ads.canClose());
  // Draws one more frame after canClose has turned true, so that the button looked up next and the
  // pixels sampled belong to that state.
  Draw();
  engine::GameObject* close = engine::FindObject("AdCloseButton");
  ASSERT_NE(close, nullptr);
  engine::Rect button = close->GetComponent<engine::RectTransform>()->screenRect();
  Vec2 at = button.center();
  // The light round face over the dark page, between the arms of its cross.
  EXPECT_GT(At(at + Vec2(0, button.height * 0.3f)).r, 200);
  // The corner of the button's rectangle lies outside its round face, so the dark page shows
  // there; one pixel is taken off to stay within the rectangle.
  EXPECT_LT(At(button.max() - Vec2(1)).r, 60);
  Click(at);
  // The first of these frames polls the queued click; the others leave time for the page to go,
  // after which the red sprite must be visible again.
  for (int i = 0; i < 3; ++i) Draw();
  EXPECT_FALSE(ads.adOnScreen());
  EXPECT_TRUE(IsRed(AtWorld({0, 0, 0})));
}

}  // namespace
}  // namespace backends
