/*
 * Runs the drop-and-merge loop of the field. ChangeMode picks the piece set and starts the first
 * spawn; a release in MouseUpCallback hands the held piece to physics and starts
 * DelayedSpawnFruit, which waits, fills the dropper again and gives control back. Dropped and
 * merged pieces both come from GetFruitFromPool, which keeps one pool per template. Input passes
 * while canControl, allowInput and canPlay are set and the match is in play; game over, revive and
 * the boosters work by switching these flags.
 */
#include "game/field/FruitManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/StoredKey.h"
#include "game/custom/BuildYourOwnManager.h"
#include "game/economy/ModesManager.h"
#include "game/field/Fruit.h"
#include "game/field/MergeManager.h"
#include "game/match/GameManager.h"

namespace game {

namespace {
constexpr engine::Vec3 kDropperPosition2d{0.0f, 2.55f, 0.0f};
constexpr engine::Vec3 kDropperPosition3d{0.0f, 3.0f, 0.0f};

// Revive counts as play, so a revived match accepts drops without going back to the Game state
// first.
bool InPlay(GameState s) { return s == GameState::Game || s == GameState::Revive; }

bool MatchInPlay() { return GameManager::instance && InPlay(GameManager::instance->gameState); }
}  // namespace

void FruitManager::Awake() {
  // The handlers capture this, so the subscriptions are kept in a member and dropped in OnDestroy.
  subscriptions_.push_back(MergeManager::onMergeProcessedRotation.Subscribe(
      [this](FruitType t, engine::Vec2 p, engine::Quat r) { MergeProcessedCallback(t, p, r); }));
  subscriptions_.push_back(GameManager::onGameStateChanged.Subscribe([this](GameState s) { GameStateChangedCallback(s); }));
  subscriptions_.push_back(GameManager::onShake.Subscribe([this] { MixCallback(); }));
  subscriptions_.push_back(GameManager::onHummer.Subscribe([this] { MixCallback(); }));
  subscriptions_.push_back(GameManager::onShakeOff.Subscribe([this] { MixBack(); }));
  subscriptions_.push_back(GameManager::onHummerOff.Subscribe([this] { MixBack(); }));
  subscriptions_.push_back(GameManager::onRewardedShakeHummer.Subscribe([this] { ShakeHummerCallback(); }));
  subscriptions_.push_back(BuildYourOwnManager::onCustomSetBuilt.Subscribe([this] { CustomSetRebuilt(); }));
  allowMerge = true;
  allowInput = true;
  canPlay = true;
  engine::ClaimInstance(Instance, this);
}

void FruitManager::Start() {
  if (japanOnKey.Get()) {
    for (FruitData& data : fruits) {
      // jp is 1-based: 3 takes fruitsJp[2], while 0 or a number past the list keeps the mode's own
      // pieces. The swap has to come before ChangeMode below, which asks the source for its
      // templates.
      if (data.jp <= 0 || data.jp > static_cast<int>(fruitsJp.size())) continue;
      const FruitJpData& jp = fruitsJp[static_cast<size_t>(data.jp - 1)];
      data.pieces = jp.pieces;
    }
  }
  fruitPools.clear();
  if (mergeParticlePrefab) {
    for (int i = 0; i < initialParticlePoolSize; ++i) {
      engine::GameObject* effect = engine::Instantiate(*mergeParticlePrefab, gameObject());
      effect->SetActive(false);
      particlePool.push_back(effect);
    }
  }
  currentModeIndex = ModesManager::StoredMode(7);
  is3d = ModesManager::is3dKey.Get();
  isCustom = ModesManager::isCustomKey.Get();
  if (is3d) transform()->SetPosition(kDropperPosition3d);
  cloudxPos = engine::Vec2(transform()->position());
  // Control stays off until the spawn that ChangeMode starts has put a piece in the dropper.
  canControl = false;
  if (isCustom && BuildYourOwnManager::Instance) BuildYourOwnManager::Instance->AllMenusComplete();
  ChangeMode(currentModeIndex, is3d, isCustom);
}

void FruitManager::OnDestroy() {
  subscriptions_.clear();
  engine::ReleaseInstance(Instance, this);
}

void FruitManager::VisitReferences(engine::ReferenceMap& map) {
  map(mergeParticlePrefab);
  map(fruitsParent);
  map(fruitSpawnLine);
  map(currentFruit);
  map(fruitToInstantiate);
}

// ---- catalogue and pools ----

void FruitManager::ChangeMode(int mode, bool t3d, bool custom) {
  is3d = t3d;
  engine::Vec3 dropper = t3d ? kDropperPosition3d : kDropperPosition2d;
  transform()->SetPosition(dropper);
  cloudxPos = engine::Vec2(dropper);
  if (int inList = ModesManager::ModeInList(mode, static_cast<int>(fruits.size())); inList != mode) {
    // A mode without a piece set here would leave the field without pieces.
    engine::Log::Warning("mode {} is not in the mode list; playing mode 0", mode);
    mode = inList;
  }
  currentModeIndex = mode;
  ClearPool();
  BuildYourOwnManager* builder = BuildYourOwnManager::Instance;
  if (custom && builder && !builder->allMenuComplete) builder->AllMenusComplete();
  if (custom && !(builder && builder->HasCompleteSet()))
    // A merge needs the template of the next size: an unfinished set would end the match.
    engine::Log::Warning("the custom set is not complete; mode {} plays its own pieces", mode);
  // Both conditions matter later: TakePieceSet reads the builder without a null check whenever
  // this flag is set.
  playsCustomSet_ = custom && builder && builder->HasCompleteSet();
  // The order counts: the set must be in place before an index into spawnableFruits is drawn, and
  // the spawn routine takes its piece by that index.
  TakePieceSet();
  SetNextFruitIndex();
  StartRoutine(DelayedSpawnFruit(0));
}

void FruitManager::TakePieceSet() {
  if (playsCustomSet_) {
    const auto& set = BuildYourOwnManager::Instance->selectedWobbinsPrefabs;
    fruitPrefabs.assign(set.begin(), set.end());
    // The dropper hands out just the first five sizes of a custom set; the copy needs at least
    // five entries.
    spawnableFruits.assign(set.begin(), set.begin() + 5);
  } else {
    PieceSet set = fruits[static_cast<size_t>(currentModeIndex)].pieces();
    fruitPrefabs = std::move(set.fruitPrefabs);
    spawnableFruits = std::move(set.spawnableFruits);
  }
}

void FruitManager::CustomSetRebuilt() {
  if (!playsCustomSet_) return;
  // The old copies are destroyed at the end of this frame. Their pieces in play stay and merge
  // on into the new set's; no new piece comes from them.
  for (FruitPool& pool : fruitPools)
    if (std::find(fruitPrefabs.begin(), fruitPrefabs.end(), pool.fruitTemplate) != fruitPrefabs.end())
      pool.fruitTemplate = nullptr;
  // The waiting piece is remembered by its place in the old list, so this must run before
  // TakePieceSet replaces fruitPrefabs. A piece waiting at index 2 becomes the new set's
  // fruitPrefabs[2]; one not found gets the old list's size as its index.
  auto pending = std::find(fruitPrefabs.begin(), fruitPrefabs.end(), fruitToInstantiate);
  size_t pendingSize = static_cast<size_t>(pending - fruitPrefabs.begin());
  BuildYourOwnManager* builder = BuildYourOwnManager::Instance;
  playsCustomSet_ = builder && builder->HasCompleteSet();
  if (!playsCustomSet_)
    engine::Log::Warning("the custom set is not complete; mode {} plays its own pieces", currentModeIndex);
  TakePieceSet();
  // The piece about to come into the dropper comes in the new set's look.
  if (fruitToInstantiate) fruitToInstantiate = pendingSize < fruitPrefabs.size() ? fruitPrefabs[pendingSize] : nullptr;
}

// The position applies to a new copy alone. A reused piece comes back where it last lay, so
// callers place the piece themselves afterwards.
Fruit* FruitManager::GetFruitFromPool(Fruit* fruitTemplate, engine::Vec2 position) {
  auto it = std::find_if(fruitPools.begin(), fruitPools.end(),
                         [fruitTemplate](const FruitPool& p) { return p.fruitTemplate == fruitTemplate; });
  if (it == fruitPools.end()) {
    fruitPools.push_back(FruitPool{fruitTemplate, {}});
    // push_back may move the pools, so the iterator is taken afresh.
    it = fruitPools.end() - 1;
  }
  // Destroyed pieces leave the pool first; the loop below relies on this when it uses each entry
  // without a null check.
  std::erase_if(it->pool, [](const engine::Ref<Fruit>& piece) { return !piece.Get(); });
  for (engine::Ref<Fruit>& entry : it->pool) {
    Fruit* piece = entry.Get();
    if (!piece->gameObject()->activeInHierarchy()) {
      piece->gameObject()->BeginNewLife();
      // The entry is assigned again after BeginNewLife so that the pool refers to the piece's new
      // life.
      entry = piece;
      piece->gameObject()->SetActive(true);
      return piece;
    }
  }
  engine::GameObject* copy = engine::Instantiate(*fruitTemplate->gameObject(), engine::Vec3(position, 0.0f),
                                                 engine::kIdentityRotation,
                                                 fruitsParent ? fruitsParent->gameObject() : nullptr);
  Fruit* piece = copy->GetComponent<Fruit>();
  it->pool.push_back(piece);
  return piece;
}

// Drops the references and does not destroy the pieces; from here on GetAllActiveFruits no longer
// finds them.
void FruitManager::ClearPool() { fruitPools.clear(); }

// Pools whose template CustomSetRebuilt set to null are walked too, so pieces of the replaced set
// still count while they are in play.
const std::vector<Fruit*>& FruitManager::GetAllActiveFruits(std::vector<Fruit*>& active) const {
  active.clear();
  for (const FruitPool& p : fruitPools)
    for (const engine::Ref<Fruit>& entry : p.pool)
      if (Fruit* piece = entry.Get(); piece && piece->gameObject()->activeInHierarchy()) active.push_back(piece);
  return active;
}

// A pooled effect comes back still inactive and under its last parent; SpawnMergedFruit moves it
// and switches it on. With an empty queue mergeParticlePrefab must be set.
engine::GameObject* FruitManager::GetPooledParticle() {
  while (!particlePool.empty()) {
    engine::GameObject* effect = particlePool.front().Get();
    particlePool.erase(particlePool.begin());
    if (effect) {
      effect->BeginNewLife();
      return effect;
    }
  }
  return engine::Instantiate(*mergeParticlePrefab, gameObject());
}

void FruitManager::ReturnParticleToPool(engine::GameObject* particle, float delay) {
  StartRoutine(ParticleReturn(particle, delay));
}

// Holds the effect by Ref rather than by pointer, because it hangs under a piece that may be
// destroyed during the wait.
engine::Routine FruitManager::ParticleReturn(engine::Ref<engine::GameObject> particle, float delay) {
  co_await engine::Wait(delay);
  // The piece it decorated may have been destroyed with it in the meantime.
  engine::GameObject* effect = particle.Get();
  if (!effect) co_return;
  effect->SetActive(false);
  particlePool.push_back(particle);
}

// ---- dropper and input ----

bool FruitManager::InputAccepted() const { return canControl && allowInput && canPlay && MatchInPlay(); }

void FruitManager::Update() {
  if (InputAccepted()) ManagePlayerInput();
}

// A release counts only while isControlling is set, so a touch whose press was blocked and which
// had no held frame since drops nothing.
void FruitManager::ManagePlayerInput() {
  const engine::InputState& in = engine::Input();
  if (in.pointerDown()) {
    MouseDownCallback();
  } else if (in.pointerHeld()) {
    // A touch that began while input was blocked is taken over from the next frame.
    if (isControlling) MouseDragCallback();
    else isControlling = true;
  } else if (in.pointerUp() && isControlling) {
    MouseUpCallback();
  }
}

engine::Vec2 FruitManager::GetClickedWorldPosition() {
  if (engine::Camera* camera = engine::Camera::main()) {
    engine::Vec2 screen = engine::Input().pointerPosition();
    // Without a main camera pos keeps its last value, and the dropper aims at the previous point.
    pos = camera->ScreenToWorldPoint(engine::Vec3(screen, -camera->transform()->position().z));
  }
  return engine::Vec2(pos);
}

engine::Vec3 FruitManager::GetSpawnPosition() {
  float x = GetClickedWorldPosition().x;
  // Keeps the whole piece between the walls, not just its centre: with spatiu 2.4 and a width of
  // 1.0 the limit is 1.9, so a touch at 2.2 gives 1.9.
  float limit = spatiu - 0.5f * sizeOfFruit.x;
  if (x > limit) x = limit;
  else if (x < -limit) x = -limit;
  return {x, cloudxPos.y, 0.0f};
}

void FruitManager::MouseDragCallback() {
  // Moves a share of the remaining way each frame: at speed 18 and 1/60 s that is 0.3. The clamp
  // keeps a long frame from overshooting; from 1/18 s on the dropper lands on the target.
  float t = std::clamp(speed * engine::Time::deltaTime(), 0.0f, 1.0f);
  engine::Vec3 next = glm::mix(transform()->position(), GetSpawnPosition(), t);
  transform()->SetPosition(next);
  cloudxPos = engine::Vec2(next);
}

void FruitManager::MouseUpCallback() {
  if (!MatchInPlay()) return;
  HideLine();
  if (Fruit* held = currentFruit.Get()) {
    held->canBeMerged = true;
    held->EnablePhysics(true);
    onDrop.Raise();
  }
  // Off until DelayedSpawnFruit has waited, because currentFruit still points to the piece just
  // dropped and a second release would drop it again.
  canControl = false;
  StopRoutine(spawnRoutine_);
  spawnRoutine_ = StartRoutine(DelayedSpawnFruit(spawnDelay));
  isControlling = false;
}

engine::Routine FruitManager::DelayedSpawnFruit(float delay) {
  // Read before the wait, so the new piece appears at the place aimed at when the routine began,
  // even if the finger moves meanwhile.
  spawnPosition = engine::Vec2(GetSpawnPosition());
  // The index announced earlier becomes the piece, and only then is the following one drawn. An
  // announced 2 takes spawnableFruits[2], and in 3D onNext carries 3. The template stays in a
  // member so that CustomSetRebuilt can swap it during the wait and ReviveState can deliver it
  // after a game over.
  fruitToInstantiate = spawnableFruits.empty() ? nullptr : spawnableFruits[static_cast<size_t>(nextFruitIndex)];
  if (is3d) onNext.Raise(nextFruitIndex + 1);
  SetNextFruitIndex();
  co_await engine::Wait(delay);
  canControl = true;
  DisplayLine();
  if (!fruitToInstantiate) {
    engine::Log::Warning("the dropper has no piece to hold: the set has no droppable pieces");
    spawnRoutine_.Reset();
    co_return;
  }
  Fruit* held = GetFruitFromPool(fruitToInstantiate, engine::Vec2(transform()->position()));
  currentFruit = held;
  held->transform()->SetPosition(engine::Vec3(spawnPosition, 0.0f));
  held->transform()->SetRotation(engine::kIdentityRotation);
  held->StartAnim(0);
  // An empty handle tells GameStateChangedCallback that no piece is due any more.
  spawnRoutine_.Reset();
  if (held->boundsTransform) sizeOfFruit = engine::Vec2(held->boundsTransform->localScale());
}

void FruitManager::SetNextFruitIndex() {
  engine::Rng& random = pieceStream_ ? *pieceStream_ : engine::Random();
  nextFruitIndex = random.Range(0, static_cast<int>(spawnableFruits.size()));
  // Raised after the index is stored, since listeners read it back through GetNextFruitSprite.
  onNextFruitIndexSet.Raise();
}

std::shared_ptr<engine::Sprite> FruitManager::GetNextFruitSprite() const {
  // Also covers an empty set, where index 0 is already out of range.
  if (nextFruitIndex >= static_cast<int>(spawnableFruits.size())) return nullptr;
  return spawnableFruits[static_cast<size_t>(nextFruitIndex)]->GetSprite();
}

std::string FruitManager::GetNextFruitName() const {
  if (nextFruitIndex >= static_cast<int>(spawnableFruits.size())) return {};
  return spawnableFruits[static_cast<size_t>(nextFruitIndex)]->gameObject()->name;
}

void FruitManager::DisplayLine() {
  // Stops a timer still waiting, so repeated calls leave one pending.
  StopRoutine(lineRoutine_);
  lineRoutine_ = StartRoutine(LineRoutine());
}

engine::Routine FruitManager::LineRoutine() {
  co_await engine::Wait(0.05);
  if (fruitSpawnLine) fruitSpawnLine->SetActive(true);
  lineRoutine_.Reset();
}

void FruitManager::HideLine() {
  if (fruitSpawnLine) fruitSpawnLine->SetActive(false);
}

// ---- merges ----

void FruitManager::MergeProcessedCallback(FruitType fruitType, engine::Vec2 position, engine::Quat rotation) {
  auto it = std::find_if(fruitPrefabs.begin(), fruitPrefabs.end(),
                         [fruitType](const Fruit* f) { return f && f->fruitType == fruitType; });
  // A type without a template in the current set spawns nothing.
  if (it == fruitPrefabs.end()) return;
  SpawnMergedFruit(*it, position, rotation);
}

void FruitManager::SpawnMergedFruit(Fruit* fruitTemplate, engine::Vec2 position, engine::Quat rotation) {
  Fruit* piece = GetFruitFromPool(fruitTemplate, position);
  auto index = static_cast<int>(std::find(fruitPrefabs.begin(), fruitPrefabs.end(), fruitTemplate) - fruitPrefabs.begin());
  // Pieces from index 9 up, and all pieces in modes 7 and up, start upright instead of taking the
  // merge's rotation.
  if (index > 8 || currentModeIndex > 6) rotation = engine::kIdentityRotation;
  piece->transform()->SetPosition(engine::Vec3(position, 0.0f));
  piece->transform()->SetRotation(rotation);
  piece->MergeAnim();

  if (!mergeParticlePrefab) return;
  engine::GameObject* effect = GetPooledParticle();
  engine::Transform& t = effect->transform();
  // A reused effect may still hang under the piece it last decorated, so it is detached before
  // being placed.
  t.SetParent(nullptr);
  t.SetPosition(engine::Vec3(position, 0.0f));
  t.SetRotation(engine::kIdentityRotation);
  t.SetParent(piece->transform());
  effect->SetActive(true);
  int count = static_cast<int>(fruitPrefabs.size());
  // Grows the effect with the size: among 11 pieces index 5 gives 0.5 and a scale of 0.75, the
  // first 0.5 and the last 1. A single-piece set gives 0, which avoids dividing by zero.
  float fraction = count > 1 ? std::clamp(static_cast<float>(index) / static_cast<float>(count - 1), 0.0f, 1.0f) : 0.0f;
  t.SetLocalScale(engine::Vec3(0.5f + 0.5f * fraction));
  if (auto* particles = effect->GetComponent<engine::ParticleSystem>()) {
    particles->Play();
    ReturnParticleToPool(effect, particles->duration);
  } else {
    ReturnParticleToPool(effect, 1.0f);
  }
}

// ---- game over, revive and boosters ----

void FruitManager::GameStateChangedCallback(GameState state) {
  if (state == GameState::Gameover) {
    // A set handle means the next piece was still on its way; gameOver records that for
    // ReviveState to make up for.
    if (spawnRoutine_) {
      StopRoutine(spawnRoutine_);
      gameOver = true;
    }
    RemoveStrayHeldFruits();
    canControl = false;
    HideLine();
  } else if (state == GameState::Revive) {
    StartRoutine(ReviveState());
  }
}

void FruitManager::RemoveStrayHeldFruits() {
  std::vector<Fruit*> active;
  for (Fruit* piece : GetAllActiveFruits(active))
    if (!piece->dinamic && piece != currentFruit.Get()) piece->Merge();
}

engine::Routine FruitManager::ReviveState() {
  if (gameOver && fruitToInstantiate) {
    // The piece the lost match never delivered.
    canControl = true;
    Fruit* held = GetFruitFromPool(fruitToInstantiate, engine::Vec2(transform()->position()));
    currentFruit = held;
    held->transform()->SetPosition(engine::Vec3(spawnPosition, 0.0f));
    held->transform()->SetRotation(engine::kIdentityRotation);
    held->StartAnim(0.4f);
    spawnRoutine_.Reset();
    if (held->boundsTransform) sizeOfFruit = engine::Vec2(held->boundsTransform->localScale());
  }
  // Runs after currentFruit is set, or the piece just delivered could be removed as a stray.
  RemoveStrayHeldFruits();
  co_await engine::Wait(0.4);
  DisplayLine();
  co_await engine::Wait(0.65);
  // The match may have left the revive state during the 1.05 s of waits, so the state is checked
  // again.
  if (GameManager::instance && GameManager::instance->IsReviveState()) canControl = true;
}

void FruitManager::MixCallback() {
  allowInput = false;
  canPlay = false;
  canControl = false;
  HideLine();
}

void FruitManager::MixBack() { StartRoutine(ShakeBack()); }

// Lifts the block set by MixCallback or ShakeHummerCallback. Control follows 0.2 s later, and only
// if the match is still in play by then.
engine::Routine FruitManager::ShakeBack() {
  allowInput = true;
  canPlay = true;
  DisplayLine();
  co_await engine::Wait(0.2);
  if (MatchInPlay()) canControl = true;
}

void FruitManager::ShakeHummerCallback() {
  HideLine();
  allowInput = false;
  canPlay = false;
  canControl = false;
}

}  // namespace game
