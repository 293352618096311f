/*
 * Plays the visual side of a merge in two steps. PairLeaving copies the look of both pieces while
 * they still exist, and MergeProcessed then starts the burst, the points label, the new-size
 * notice and the view kick. These handlers mostly set up pooled objects and reset an age; Update
 * advances the ages and derives position, scale and alpha from them, with a negative age meaning
 * idle. A game over stops the kick but lets the other effects finish.
 */
#include "game/field/MergePop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "game/economy/ScoreManager.h"
#include "game/field/Fruit.h"
#include "game/field/FruitManager.h"
#include "game/field/MergeManager.h"
#include "game/match/GameManager.h"

namespace game {

namespace {

constexpr float kLabelRise = 110;  // canvas units over a label's life
constexpr float kKickTurnSeconds = 1.0f / 30.0f;

// The name a size goes by in the mode: a custom character's own name; a set's piece is named
// "<set>_<size>" and goes by its size's.
std::string CharacterName(const Fruit& piece) {
  // The suffix must match the piece's own size: if that size prints as "Opt", then "Set_Opt"
  // becomes "Opt", while a name without that ending is returned whole.
  const std::string& name = piece.gameObject()->name;
  std::string size = ToString(piece.fruitType);
  return name.ends_with("_" + size) ? size : name;
}

bool Big(FruitType produced) { return produced >= FruitType::Zece; }

}  // namespace

void MergePop::Awake() {
  // Each copy and label shares its index with one animation slot, so the scene must have filled
  // both lists before this runs, and they must not grow afterwards.
  squashes_.assign(copies.size(), Squash{});
  floating_.assign(labels.size(), Floating{});
  for (engine::SpriteRenderer* copy : copies) copy->gameObject()->SetActive(false);
  for (engine::Text* label : labels) label->gameObject()->SetActive(false);
  if (newSizeText) newSizeText->gameObject()->SetActive(false);
  subscriptions_.push_back(MergeManager::onPairLeaving.Subscribe([this](Fruit* a, Fruit* b) { PairLeaving(*a, *b); }));
  subscriptions_.push_back(
      MergeManager::onMergeProcessed.Subscribe([this](FruitType t, engine::Vec2 p) { MergeProcessed(t, p); }));
  subscriptions_.push_back(GameManager::onGameStateChanged.Subscribe([this](GameState s) { StateChanged(s); }));
}

void MergePop::OnDestroy() {
  subscriptions_.clear();
  StopKick();
}

void MergePop::VisitReferences(engine::ReferenceMap& map) {
  map(camera);
  map(canvas);
  map(copies);
  map(bursts);
  map(labels);
  map(newSizeText);
}

// ---- a merge ----

void MergePop::PairLeaving(Fruit& a, Fruit& b) {
  if (copies.size() < 2) return;
  engine::Vec2 to = (engine::Vec2(a.transform()->position()) + engine::Vec2(b.transform()->position())) * 0.5f;
  size_t slot = nextPair_;
  // Clearing the lowest bit rounds the pool down to an even number, so slot + 1 always exists:
  // five copies use slots 0 and 2 in turn and leave the last one unused.
  nextPair_ = (nextPair_ + 2) % (copies.size() & ~size_t{1});
  StartCopy(slot, a, to);
  StartCopy(slot + 1, b, to);
  lastPair_ = to;
  // Kept for MergeProcessed, which falls back to it when no template exists for the new size.
  pairColour_ = a.colour;
}

void MergePop::StartCopy(size_t slot, Fruit& piece, engine::Vec2 to) {
  engine::SpriteRenderer* copy = copies[slot];
  const engine::SpriteRenderer* look = piece.spriteRenderer;
  copy->sprite = piece.GetSprite();
  copy->color = engine::Color::White();
  copy->gameObject()->SetActive(copy->sprite != nullptr);
  Squash& s = squashes_[slot];
  s.from = engine::Vec2(piece.transform()->position());
  s.to = to;
  // The renderer's world scale includes the scaling of its parents, which the piece's local scale
  // alone would miss.
  s.scale = look ? look->transform()->lossyScale() : piece.transform()->localScale();
  s.age = 0;
  engine::Transform& t = *copy->transform();
  t.SetPosition(engine::Vec3(s.from, 0.0f));
  t.SetLocalScale(s.scale);
}

void MergePop::MergeProcessed(FruitType produced, engine::Vec2 point) {
  const Fruit* made = TemplateOf(produced);
  Burst(produced, point, made ? made->colour : pairColour_);
  ShowPoints(ScoreManager::PointsFor(produced), point);
  NoteLargest(produced);
  StartKick(produced);
}

const Fruit* MergePop::TemplateOf(FruitType produced) const {
  if (!FruitManager::Instance) return nullptr;
  for (const Fruit* f : FruitManager::Instance->fruitPrefabs)
    if (f && f->fruitType == produced) return f;
  return nullptr;
}

// Size and rank both strengthen the burst. With radius 1 the speed range is 4 to 7.5, or 5.25 to
// 10 for a big size. The particle count grows with the enumerator's value, so 3 gives 22 when not
// big, and big sizes multiply theirs by 2.25.
void MergePop::Burst(FruitType produced, engine::Vec2 point, engine::Color colour) {
  if (bursts.empty()) return;
  engine::ParticleSystem* p = bursts[nextBurst_];
  nextBurst_ = (nextBurst_ + 1) % bursts.size();
  float r = radii[static_cast<size_t>(produced)];
  float big = Big(produced) ? 1.5f : 1.0f;
  p->transform()->SetPosition(engine::Vec3(point, -0.05f));
  p->startColor = colour;
  p->startSpeed = engine::ParticleRange(1.5f + 2.5f * r * big, 2.5f + 5.0f * r * big);
  p->startLifetime = engine::ParticleRange(0.3f * big, 0.6f * big);
  p->startSize = engine::ParticleRange(0.07f + 0.08f * r, 0.12f + 0.16f * r * big);
  p->shapeRadius = 0.6f * r;
  p->Play(false);
  p->Emit(static_cast<int>((10.0f + 4.0f * static_cast<float>(produced)) * big * big));
}

void MergePop::ShowPoints(int points, engine::Vec2 point) {
  engine::Camera* view = camera ? camera : engine::Camera::main();
  if (points <= 0 || labels.empty() || !canvas || !view) return;
  engine::Vec3 screen = view->WorldToScreenPoint(engine::Vec3(point, 0.0f));
  auto at = engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvas->rectTransform(),
                                                                            engine::Vec2(screen), canvas->eventCamera());
  // The slot is taken only after this check, so a point that cannot be placed on the canvas does
  // not use up a label.
  if (!at) return;
  size_t slot = nextLabel_;
  nextLabel_ = (nextLabel_ + 1) % labels.size();
  engine::Text* label = labels[slot];
  // The text is rebuilt in place, which lets the string reuse the room it already has.
  label->text.clear();
  label->text += '+';
  label->text += std::to_string(points);
  label->gameObject()->SetActive(true);
  floating_[slot] = {*at, 0.0f};
}

void MergePop::NoteLargest(FruitType produced) {
  // A pair that ends the mode's line of sizes leaves the smallest piece: nothing new.
  if (produced == FruitType::Unu || !FruitManager::Instance || !newSizeText) return;
  int mode = FruitManager::Instance->currentModeIndex;
  // The stored record is read only when the mode changes; after that the cached value is compared,
  // and both are updated together on a new record.
  if (mode != largestMode_) {
    largestMode_ = mode;
    largest_ = LargestSizeKey(mode).Get();
  }
  // Matching the record is not news: with a record of 4, another 4 stays silent and a 5 is stored
  // and shown.
  if (static_cast<int>(produced) <= largest_) return;
  largest_ = static_cast<int>(produced);
  LargestSizeKey(mode).Set(largest_);
  const Fruit* made = TemplateOf(produced);
  newSizeText->text = "New: " + (made ? CharacterName(*made) : std::string(ToString(produced))) + "!";
  newSizeText->gameObject()->SetActive(true);
  newSizeAge_ = 0;
}

void MergePop::StartKick(FruitType produced) {
  if (!Big(produced)) return;
  bool reviving = MergeManager::Instance && MergeManager::Instance->reviveOnOff;
  bool lost = GameManager::instance && GameManager::instance->gameState == GameState::Gameover;
  // No kick while a revive is merging pairs or once the match is lost; the latter would start
  // again what StateChanged has just stopped.
  if (reviving || lost) return;
  kickAge_ = 0;
  // Zero makes the first AnimateKick choose a direction at once. The strength starts at 0.06 for
  // Zece and gains 0.03 per step, so two steps above gives 0.12.
  kickTurn_ = 0;
  kickStrength_ = 0.06f + 0.03f * static_cast<float>(static_cast<int>(produced) - static_cast<int>(FruitType::Zece));
}

void MergePop::StateChanged(GameState state) {
  if (state == GameState::Gameover) StopKick();
}

void MergePop::StopKick() {
  kickAge_ = -1;
  // The offset is put back to zero here, since otherwise the view would stay displaced by the last
  // jolt.
  if (camera) camera->viewOffset = engine::Vec3(0.0f);
}

// ---- every frame ----

void MergePop::Update() {
  float dt = engine::Time::deltaTime();
  // While time stands still the ages hold, and the effects carry on from the same point
  // afterwards.
  if (dt <= 0) return;
  AnimateCopies(dt);
  AnimateLabels(dt);
  AnimateKick(dt);
  if (newSizeAge_ >= 0) {
    newSizeAge_ += dt;
    float u = newSizeAge_ / kNewSizeSeconds;
    if (u >= 1) {
      newSizeAge_ = -1;
      newSizeText->gameObject()->SetActive(false);
    } else {
      // Pops in, holds, fades.
      float grow = std::min(1.0f, newSizeAge_ / 0.15f);
      // The sine adds a bump that is gone at both ends: the scale starts at 0.6, is 0.95 halfway
      // through the 0.15 seconds and settles at 1.
      newSizeText->transform()->SetLocalScale(engine::Vec3(0.6f + 0.4f * grow + 0.15f * std::sin(3.14159f * grow)));
      // Opaque for the first 1.2 of 1.6 seconds, then fading evenly: at 1.4 seconds the alpha is
      // 0.5.
      newSizeText->color.a = u < 0.75f ? 1.0f : (1 - u) / 0.25f;
    }
  }
}

void MergePop::AnimateCopies(float dt) {
  for (size_t i = 0; i < squashes_.size(); ++i) {
    Squash& s = squashes_[i];
    if (s.age < 0) continue;
    s.age += dt;
    engine::SpriteRenderer* copy = copies[i];
    float u = s.age / kSquashSeconds;
    if (u >= 1) {
      s.age = -1;
      copy->gameObject()->SetActive(false);
      continue;
    }
    // Each copy slides into the merge point, flattening along the way it moves, and fades.
    float eased = u * u;
    // Squaring makes the slide start slowly. Halfway through its life a copy has covered a quarter
    // of the way, is scaled 0.9 along it and 1.05 across, and has alpha 0.75.
    engine::Vec2 way = s.to - s.from;
    // Turning the copy's x axis onto its path is what makes the x scale flatten it in that
    // direction. Pieces at the same spot have no path, so the angle stays 0.
    float angle = glm::length(way) > 1e-5f ? std::atan2(way.y, way.x) : 0.0f;
    engine::Transform& t = *copy->transform();
    t.SetPosition(engine::Vec3(s.from + way * eased, -0.01f));
    t.SetRotation(engine::EulerDegrees(0, 0, glm::degrees(angle)));
    t.SetLocalScale(s.scale * engine::Vec3(1.0f - 0.4f * eased, 1.0f + 0.2f * eased, 1.0f));
    copy->color.a = 1.0f - eased;
  }
}

void MergePop::AnimateLabels(float dt) {
  for (size_t i = 0; i < floating_.size(); ++i) {
    Floating& f = floating_[i];
    if (f.age < 0) continue;
    f.age += dt;
    engine::Text* label = labels[i];
    float u = f.age / kLabelSeconds;
    if (u >= 1) {
      f.age = -1;
      label->gameObject()->SetActive(false);
      continue;
    }
    // The rise is fast at first and slows down: at half its life the label is already 82.5 of the
    // 110 units up.
    label->rectTransform()->SetAnchoredPosition(f.at + engine::Vec2(0, kLabelRise * (1 - (1 - u) * (1 - u))));
    float grow = std::min(1.0f, f.age / 0.12f);
    label->transform()->SetLocalScale(engine::Vec3(0.6f + 0.4f * grow + 0.2f * std::sin(3.14159f * grow)));
    label->color.a = u < 0.6f ? 1.0f : (1 - u) / 0.4f;
  }
}

void MergePop::AnimateKick(float dt) {
  if (kickAge_ < 0 || !camera) return;
  kickAge_ += dt;
  float u = kickAge_ / kKickSeconds;
  if (u >= 1) {
    StopKick();
    return;
  }
  // The direction is held for about a thirtieth of a second, so the shake does not turn faster at
  // high frame rates.
  kickTurn_ -= dt;
  if (kickTurn_ <= 0) {
    // A new direction now and then, from the effects' own stream.
    float around = engine::EffectsRandom().Range(0.0f, 6.2831853f);
    kickDirection_ = engine::Vec2(std::cos(around), std::sin(around));
    kickTurn_ = kKickTurnSeconds;
  }
  // The fade is quadratic, leaving a quarter of the strength at half time.
  float fade = (1 - u) * (1 - u);
  camera->viewOffset = engine::Vec3(kickDirection_ * (kickStrength_ * fade), 0.0f);
}

}  // namespace game
