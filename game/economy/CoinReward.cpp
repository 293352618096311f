#include "game/economy/CoinReward.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/Counter.h"
#include "game/economy/CollectablesManager.h"
#include "game/services/AdsManagerMax.h"
#include "game/sound/AudioManager.h"

namespace game {

namespace {

constexpr float kPlainBackdrop = 0.5f;
constexpr float kAdBackdrop = 0.7f;
// A copy made for one reward stays this long after its last launch, so every coin lands.
constexpr double kInstantiatedLifetime = 7.2;

// A coin without a picture keeps the timing of one that fades.
engine::Tween FadeCoin(engine::Image* picture, float alpha, float duration) {
  if (picture) return engine::DOFade(*picture, alpha, duration);
  return engine::DelayedCall(duration, [] {});
}

}  // namespace

int CoinReward::FinalBonus(int mergeCoins) { return std::max(std::min(mergeCoins / 20, 500), 10); }

void CoinReward::Awake() {
  subscriptions_.push_back(AdsManagerMax::onRewardedAd.Subscribe([this] { RewardedAdCallback(); }));
  subscriptions_.push_back(AdsManagerMax::onRewardedFailed.Subscribe([this] { RewardedFailedAdCallback(); }));
  subscriptions_.push_back(AdsManagerMax::onRewardedNotReceived.Subscribe([this] { RewardNotReceived(); }));
  subscriptions_.push_back(AdsManagerMax::onRewardedAdClosed.Subscribe([this] { RewardAdClosed(); }));
  subscriptions_.push_back(AdsManagerMax::onRewardedAvailable.Subscribe([this] { RewardedAvailable(); }));
}

void CoinReward::OnEnable() {
  const int matchCoins = CollectablesManager::Instance ? CollectablesManager::Instance->ReturnCurrentCoins() : 0;
  if (rewardFinal) rewardCoins = FinalBonus(matchCoins);
  if (autoReward) StartRoutine(AutomaticReward());
  if (rewardedAdFinal) {
    // Shown again too: a panel is first enabled as its scene starts, before any match has dropped coins.
    for (engine::GameObject* object : objsTohide)
      if (object) object->SetActive(matchCoins > 0);
    if (currentCoins) currentCoins->text = std::to_string(matchCoins);
    rewardCoins = AddSaturating(matchCoins, matchCoins);
  }
  if (coinReward) coinReward->text = "+" + std::to_string(rewardCoins);
}

void CoinReward::Start() {
  rewardedAd = false;
  rewardedReceived = false;
  image = GetComponent<engine::Image>();
}

void CoinReward::OnDisable() {
  // A copy hidden with its panel has stopped its flight and was paid when it was made: it goes.
  if (rewardInstantiated) engine::Destroy(gameObject());
}

void CoinReward::OnDestroy() { subscriptions_.clear(); }

void CoinReward::VisitReferences(engine::ReferenceMap& map) {
  map(coinHold);
  map(target);
  map(canvas);
  map(coinReward);
  map(objsTohide);
  map(currentCoins);
  map(image);
}

void CoinReward::RewardCoins() {
  rewardedCoin = false;
  StartReward(kPlainBackdrop);
}

void CoinReward::RewardCoinsButton() {
  if (!AdsManagerMax::Instance) return;
  rewardedAd = true;
  rewardedReceived = false;
  AdsManagerMax::Instance->ShowRewardedAd();
}

void CoinReward::RewardCoinsFromAd(int) {
  rewardedCoin = false;
  StartReward(kAdBackdrop);
}

void CoinReward::RewardInstantiated(int coins, engine::GameObject* newTarget) {
  rewardInstantiated = true;
  target = newTarget;
  rewardCoins = coins;
  // The claim that made this copy is stored at once, and so are its coins: a scene that ends
  // before the flight or during it keeps them.
  PayCoins();
  StartRoutine(AutomaticReward());
}

void CoinReward::RewardedAdCallback() {
  rewardedReceived = true;
  if (!rewardedAd) return;
  RewardCoinsFromAd(rewardCoins);
  rewardedAd = false;
}

void CoinReward::RewardedFailedAdCallback() {
  rewardedAd = false;
  rewardedReceived = false;
}

void CoinReward::RewardNotReceived() {
  rewardedAd = false;
  rewardedReceived = false;
}

void CoinReward::RewardAdClosed() {
  // Closed without its reward: the request lapses, and a reward reported later pays nothing.
  if (rewardedReceived) rewardedReceived = false;
  else rewardedAd = false;
}

engine::Routine CoinReward::AutomaticReward() {
  co_await engine::WaitRealtime(delayStart);
  // A copy made for one reward was paid when it was made; it only shows the flight.
  if (rewardInstantiated) StartReward(kPlainBackdrop);
  else RewardCoins();
}

void CoinReward::StartReward(float backdropAlpha) {
  if (!rewardedCoin) PayCoins();
  if (coinHold) coinHold->SetActive(true);
  if (image) {
    engine::Image* backdrop = image;
    backdrop->color.a = 0;
    backdrop->raycastTarget = true;
    engine::DOFade(*backdrop, backdropAlpha, 0.3f).SetEase(engine::Ease::OutQuad).SetTarget(gameObject());
    engine::DOFade(*backdrop, 0, 0.3f)
        .SetDelay(1)
        .SetEase(engine::Ease::OutQuad)
        .SetTarget(gameObject())
        .OnComplete([backdrop] { backdrop->raycastTarget = false; });
  }
  StartRoutine(ActivateAndMoveCoins());
}

void CoinReward::PayCoins() {
  if (CollectablesManager::Instance && !oranges) {
    CollectablesManager::Instance->AddCoins(rewardCoins);
    if (AudioManager::Instance) AudioManager::Instance->PlayCoinsSound();
  }
  rewardedCoin = true;
}

engine::Routine CoinReward::ActivateAndMoveCoins() {
  // Read at each flight: the display moves with the screen's shape.
  targetPosition = TargetPosition();
  for (int i = 0; coinHold && i < coinHold->childCount(); ++i) {
    LaunchCoin(*coinHold->child(i));
    co_await engine::Wait(delay);
  }
  if (!rewardInstantiated) co_return;
  co_await engine::Wait(kInstantiatedLifetime);
  engine::Destroy(gameObject());
}

void CoinReward::LaunchCoin(engine::GameObject& coin) {
  coin.SetActive(true);
  engine::Transform* t = &coin.transform();
  const engine::Vec3 burst = t->position();
  const engine::Vec3 scale = initialScale;
  t->SetPosition(transform()->position());
  t->SetLocalScale(scale);
  engine::Image* picture = coin.GetComponent<engine::Image>();
  const engine::GameObject* owner = gameObject();

  FadeCoin(picture, 1, 0.2f).SetTarget(owner);
  engine::DOMove(*t, burst, 0.3f).SetEase(engine::Ease::OutQuad).SetTarget(owner);
  engine::DOScale(*t, scale * 2.2f, 0.15f).SetEase(engine::Ease::OutQuad).SetTarget(owner).OnComplete([t, scale, owner] {
    engine::DOScale(*t, scale * 2.0f, 0.3f).SetEase(engine::Ease::InQuad).SetTarget(owner);
  });
  engine::DOMove(*t, targetPosition, moveDuration)
      .SetDelay(0.3f)
      .SetEase(engine::Ease::InQuad)
      .SetTarget(owner)
      .OnComplete([t, picture, burst, scale, owner] {
        engine::DOScale(*t, scale * 4.0f, 0.2f).SetEase(engine::Ease::InOutQuad).SetTarget(owner);
        FadeCoin(picture, 0, 0.2f).SetTarget(owner).OnComplete([t, burst, scale] {
          t->SetPosition(burst);
          t->SetLocalScale(scale * 0.5f);
        });
      });
}

engine::Vec3 CoinReward::TargetPosition() const {
  if (!target) return targetPosition;
  const engine::Vec3 world = target->transform().position();
  engine::Camera* camera = engine::Camera::main();
  if (!cameraCanvas || !canvas || !camera || !canvas->rectTransform()) return world;
  const engine::Vec2 screen(camera->WorldToScreenPoint(world));
  return engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(*canvas->rectTransform(), screen, camera)
      .value_or(world);
}

}  // namespace game
