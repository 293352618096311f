#include "engine/services/LocalAdPage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/services/LocalRewardedAds.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Laid out in units of a 1080 x 1920 screen.
constexpr Vec2 kReference{1080.0f, 1920.0f};
constexpr Color kBackdrop = Color::Hex(0x141a2e);
constexpr Color kCaption = Color::Hex(0x9aa6c8);
constexpr Color kCard = Color::Hex(0xffc94a);
constexpr Color kCardTitle = Color::Hex(0x5a2d0c);
constexpr Color kCardLine = Color::Hex(0x7a4a1c);
constexpr Color kStatus = Color::Hex(0x2a3354);
constexpr Color kCloseFace = Color::Hex(0xf2f4fa);

// The local ad on screen now, when the running game's ads are the local ones.
LocalRewardedAds* AdOnScreen() {
  auto* ads = dynamic_cast<LocalRewardedAds*>(&Runtime::Current().services().ads());
  return ads && ads->adOnScreen() ? ads : nullptr;
}

// A white rounded rectangle of `size` pixels with smooth edges, tinted by the image showing it.
// Painted only when first drawn, so a headless run never paints it.
std::shared_ptr<Sprite> RoundedSprite(const std::string& name, Vec2 size, float radius) {
  int width = static_cast<int>(std::ceil(size.x)), height = static_cast<int>(std::ceil(size.y));
  auto texture = std::make_shared<Texture>(name, width, height, [width, height, radius] {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
    Vec2 half(static_cast<float>(width) / 2, static_cast<float>(height) / 2);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // Distance outside the rounded outline; the pixel's coverage falls off across one pixel.
        Vec2 q = glm::abs(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - half) - (half - radius);
        float outside = glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
        float coverage = std::clamp(0.5f - outside, 0.0f, 1.0f);
        rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + 3] =
            static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
      }
    return rgba;
  });
  return std::make_shared<Sprite>(name, texture);
}

// An element spanning its anchors, grown by `size` and moved by `position` (from the pivot).
RectTransform* Element(GameObject& parent, std::string name, Vec2 anchorMin, Vec2 anchorMax, Vec2 size = Vec2(0),
                       Vec2 position = Vec2(0), Vec2 pivot = Vec2(0.5f)) {
  auto* rect = parent.CreateChild(std::move(name))->AddComponent<RectTransform>();
  rect->SetAnchors(anchorMin, anchorMax);
  rect->SetPivot(pivot);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return rect;
}

Image* Picture(RectTransform& rect, Color color, std::shared_ptr<Sprite> sprite) {
  auto* image = rect.gameObject()->AddComponent<Image>();
  image->color = color;
  image->sprite = std::move(sprite);
  return image;
}

Text* Label(RectTransform& rect, std::string text, int fontSize, Color color) {
  auto* label = rect.gameObject()->AddComponent<Text>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = TextAnchor::MiddleCenter;
  label->raycastTarget = false;
  return label;
}

// A rounded panel of a fixed size, its centre at `anchor` of its parent.
Image* Panel(GameObject& parent, std::string name, Vec2 anchor, Vec2 size, float radius, Color color) {
  RectTransform* rect = Element(parent, name, anchor, anchor, size);
  return Picture(*rect, color, RoundedSprite(std::move(name), size, radius));
}

void OnPress(Image& face, void (*press)(LocalRewardedAds&)) {
  face.gameObject()->AddComponent<Button>()->onClick.AddListener([press] {
    if (LocalRewardedAds* ad = AdOnScreen()) press(*ad);
  });
}

}  // namespace

void LocalAdPage::Open() {
  GameObject* page = Runtime::Current().scenes().persistentRoot().CreateChild("LocalAdPage");
  page->AddComponent<RectTransform>();
  auto* canvas = page->AddComponent<Canvas>();
  canvas->SetReferenceResolution(kReference);
  canvas->SetMatchWidthOrHeight(0.5f);
  canvas->sortingOrder = kSortingOrder;
  canvas->capturesPointer = true;

  // The backdrop takes every press that misses the controls, so nothing behind it is touched.
  Picture(*Element(*page, "AdBackdrop", Vec2(0), Vec2(1)), kBackdrop, nullptr);
  Label(*Element(*page, "AdCaption", {0, 0.80f}, {1, 0.88f}), "Advertisement", 65, kCaption);

  // The "advertised" card: a bright panel that reads as an ad from across the room. A tap on it
  // is a click on the ad.
  Image* card = Panel(*page, "AdCard", {0.5f, 0.55f}, {820, 730}, 65, kCard);
  OnPress(*card, [](LocalRewardedAds& ad) { ad.Click(); });
  Label(*Element(*card->gameObject(), "AdTitle", {0, 0.45f}, {1, 0.85f}), "mergedrop", 119, kCardTitle);
  Label(*Element(*card->gameObject(), "AdLine", {0, 0.12f}, {1, 0.42f}), "Drop. Merge. Smile.", 59, kCardLine);

  Image* status = Panel(*page, "AdStatus", {0.5f, 0.255f}, {648, 134}, 38, kStatus);
  Text* statusText = Label(*Element(*status->gameObject(), "AdStatusText", Vec2(0), Vec2(1)), "", 54, Color::White());

  // Shown once the countdown is over; closing the page earns the reward.
  constexpr float kCloseSize = 130, kCloseMargin = 43;
  RectTransform* closeRect = Element(*page, "AdCloseButton", Vec2(1), Vec2(1), Vec2(kCloseSize),
                                     Vec2(-kCloseMargin), Vec2(1));
  Image* close = Picture(*closeRect, kCloseFace, RoundedSprite("AdCloseButton", Vec2(kCloseSize), kCloseSize / 2));
  OnPress(*close, [](LocalRewardedAds& ad) { ad.Close(); });
  Label(*Element(*closeRect->gameObject(), "AdCloseMark", Vec2(0), Vec2(1)), "\u00d7", 104, kBackdrop);
  closeRect->gameObject()->SetActive(false);

  auto* self = page->AddComponent<LocalAdPage>();
  self->status_ = statusText;
  self->closeButton_ = closeRect->gameObject();
}

void LocalAdPage::Update() {
  LocalRewardedAds* ad = AdOnScreen();
  if (!ad) {
    // Out of this frame's picture at once; the objects go at its end.
    gameObject()->SetActive(false);
    Destroy(gameObject());
    return;
  }
  closeButton_->SetActive(ad->canClose());
  status_->text = ad->canClose() ? "Close to collect"
                                 : "Reward in " + std::to_string(static_cast<int>(std::ceil(ad->secondsLeft())));
}

void LocalAdPage::VisitReferences(ReferenceMap& map) {
  map(status_);
  map(closeButton_);
}

}  // namespace engine
