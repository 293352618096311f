/*
 * Builds the task rows from the achievement store and turns a click on a claimable row into coins.
 * Opening the panel throws away the old rows and makes new ones, so a row shows the store as it
 * was when built, and only a click alters it in place. The store holds the truth: sorting, the red
 * dot and the summary are each worked out from it afresh. The end of the weekly timer resets the
 * store first and then rebuilds the rows if the panel is open.
 */
#include "game/shell/AchievementUIManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinReward.h"
#include "game/economy/CollectablesManager.h"
#include "game/economy/ScoreManager.h"
#include "game/shell/UIManager.h"
#include "game/tasks/WeeklyTimer.h"

namespace game {

namespace {

// The one test for coins waiting to be claimed, shared by the sort and the red dot so that the two
// agree.
bool Claimable(const AchievementManager::Achievement& a) { return a.isCompleted && !a.isCollected; }

// A part missing from the row template is logged and comes back null. The helpers below and
// FillRow accept null, so the rest of the row is still filled.
engine::GameObject* Part(engine::GameObject* row, const char* name) {
  engine::GameObject* part = row->FindDescendant(name);
  if (!part) engine::Log::Error("task row: no part named {}", name);
  return part;
}

template <class T>
T* PartComponent(engine::GameObject* row, const char* name) {
  engine::GameObject* part = Part(row, name);
  return part ? part->GetComponent<T>() : nullptr;
}

void Show(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetText(engine::Text* label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

void AchievementUIManager::Awake() {
  engine::ClaimInstance(Instance, this);
  subscriptions_.push_back(WeeklyTimer::OnTimerComplete.Subscribe([this] { TimeCompleteCallback(); }));
}

void AchievementUIManager::Start() {
  // A store set by the scene is kept; the search is only a fallback and takes the first one found.
  if (!achievementManager) {
    std::vector<AchievementManager*> stores = engine::FindObjectsOfType<AchievementManager>();
    if (!stores.empty()) achievementManager = stores.front();
  }
  Show(achievementPanel, false);
  CheckAndNotifyUncollectedRewards();
}

void AchievementUIManager::OnDestroy() {
  // The timer's event is static and its callback captures this object, so the subscription must
  // not outlive it.
  subscriptions_.clear();
  engine::ReleaseInstance(Instance, this);
}

void AchievementUIManager::VisitReferences(engine::ReferenceMap& map) {
  map(achievementListParent);
  map(achievementListContent);
  map(achievementManager);
  map(achievementPanel);
  map(rewardCoinsTarget);
  map(redDot);
  map(achievementSummaryText);
}

void AchievementUIManager::ToggleAchievementPanelOn() {
  // TimeCompleteCallback reads this flag to decide whether there are visible rows to rebuild.
  uiOn = true;
  if (UIManager::Instance) UIManager::Instance->OpenCloseDailyTasks(true);
  if (WeeklyTimer::Instance) WeeklyTimer::Instance->StartTimer();
  // The sorted order is used only while something can be claimed; otherwise the rows follow the
  // store's own order.
  if (CheckForUncollectedRewards()) {
    const std::vector<Achievement*> sorted = GetSortedAchievementsWithUncollectedFirst();
    PopulateAchievementUI(&sorted);
  } else {
    PopulateAchievementUI();
  }
  UpdateAchievementSummary();
}

void AchievementUIManager::ToggleAchievementPanelOff() {
  uiOn = false;
  if (WeeklyTimer::Instance) WeeklyTimer::Instance->StopTimer();
  if (UIManager::Instance) UIManager::Instance->OpenCloseDailyTasks(false);
}

// Returns pointers to the store's own entries, not copies, so a claim made through a row reaches
// the store. Without a store the list is empty.
std::vector<AchievementManager::Achievement*> AchievementUIManager::GetSortedAchievementsWithUncollectedFirst() const {
  std::vector<Achievement*> list;
  if (!achievementManager) return list;
  for (Achievement& a : achievementManager->achievements) list.push_back(&a);
  // Claimable is 0, open is 1 and claimed is 2. Tasks stored as claimed, open, claimable get 2, 1,
  // 0 and so come out in the reverse order.
  auto group = [](const Achievement* a) { return Claimable(*a) ? 0 : !a->isCollected ? 1 : 2; };
  std::stable_sort(list.begin(), list.end(), [&](const Achievement* x, const Achievement* y) {
    if (group(x) != group(y)) return group(x) < group(y);
    // Groups 0 and 1 each hold a single value of isCompleted, so this can only separate claimed
    // tasks. Ties keep the store's order because the sort is stable.
    return !x->isCompleted && y->isCompleted;
  });
  return list;
}

void AchievementUIManager::PopulateAchievementUI(const std::vector<Achievement*>* list) {
  if (!achievementListParent || !achievementUIPrefab || !achievementManager) return;
  // Hidden at once so the layout places only the new rows; the old ones go at the end of the frame.
  engine::GameObject* parent = achievementListParent->gameObject();
  // Counting down keeps the remaining indices valid even if a child leaves the parent during the
  // loop.
  for (int i = parent->childCount() - 1; i >= 0; --i) {
    parent->child(i)->SetActive(false);
    engine::Destroy(parent->child(i));
  }
  std::vector<Achievement*> ordered;
  if (list) ordered = *list;
  else
    for (Achievement& a : achievementManager->achievements) ordered.push_back(&a);
  for (Achievement* a : ordered) {
    engine::GameObject* object = engine::Instantiate(*achievementUIPrefab, parent);
    object->SetActive(true);
    FillRow(object, *a);
  }
  if (achievementListContent) {
    const engine::Vec2 size = achievementListContent->sizeDelta();
    // The scrollable height is worked out here from the number of tasks: at 290 a row, 10 tasks
    // give 2900. The store's count fits both orders, since sorting drops no task. The width is
    // left as it was.
    achievementListContent->SetSizeDelta(
        engine::Vec2(size.x, achievementUIHeight * static_cast<float>(achievementManager->achievements.size())));
  }
}

// Fills the parts common to every row, then sets one of three looks. An open task returns early; a
// completed one gets the claimed look, and if its coins are still waiting, the lines after that
// override what differs. A part changed for the claimed look may therefore need changing back for
// the claimable one.
AchievementUIManager::Row AchievementUIManager::FillRow(engine::GameObject* object, Achievement& a) {
  auto* button = object->GetComponent<engine::Button>();
  // The row's picture is the one its button tints.
  Row row{object,
          button ? dynamic_cast<engine::Image*>(button->targetGraphic) : nullptr,
          button,
          Part(object, "CompletedImage"),
          Part(object, "Coins"),
          PartComponent<engine::Text>(object, "Collected"),
          Part(object, "ProgressBar")};
  SetText(PartComponent<engine::Text>(object, "AchievementName"), a.achievementName);
  SetText(PartComponent<engine::Text>(object, "AchievementDescription"), a.achievementDescription);
  if (auto* icon = PartComponent<engine::Image>(object, "Icon")) icon->sprite = a.icon;
  SetText(PartComponent<engine::Text>(object, "Progress"), fmt::format("{}/{}", a.currentProgress, a.goal));
  SetText(PartComponent<engine::Text>(object, "CoinsReward"), std::to_string(a.coinsToReward));

  if (row.progressBar) {
    row.progressBar->SetActive(a.showProgressBar);
    if (a.showProgressBar) {
      if (auto* slider = row.progressBar->GetComponent<engine::Slider>()) {
        slider->SetMaxValue(static_cast<float>(a.goal));
        slider->SetValueWithoutNotify(static_cast<float>(a.currentProgress));
        // The bar's colour follows isCompleted, not the ratio of progress to goal.
        if (slider->fillRect)
          if (auto* fill = slider->fillRect->gameObject()->GetComponent<engine::Image>())
            fill->color = a.isCompleted ? completedColor : incompleteColor;
      }
    }
  }

  if (!a.isCompleted) {
    if (row.background) row.background->sprite = imageAchiveNormal;
    Show(row.coins, true);
    if (row.collected) row.collected->gameObject()->SetActive(false);
    Show(row.completedImage, false);
    if (row.button) row.button->interactable = false;
    return row;
  }
  // Claimed, and a claimable task starts from there.
  if (row.background) row.background->sprite = imageAchiveNormal;
  Show(row.coins, false);
  if (row.button) row.button->interactable = false;
  Show(row.completedImage, true);
  if (row.collected) {
    row.collected->gameObject()->SetActive(true);
    row.collected->text = "CLAIMED";
  }
  Show(row.progressBar, false);
  // A claimed row is finished here; what follows is only for coins still waiting.
  if (a.isCollected) return row;

  if (row.background) row.background->sprite = imageAchiveCollect;
  if (row.collected) row.collected->text = "CLAIM";
  Show(row.coins, true);
  Show(row.completedImage, false);
  if (row.button) {
    row.button->interactable = true;
    // Grows the row to 1.05 of normal size in half a second and back in the next, without end.
    // ClickedButton needs the tween's handle to stop it.
    engine::Tween pulse = engine::DOScale(object->transform(), 1.05f, 0.5f)
                              .SetEase(engine::Ease::InOutSine)
                              .SetLoops(-1, engine::LoopType::Yoyo);
    Achievement* task = &a;
    // The row and the tween are captured by value because both are locals here. The task is
    // captured by pointer so that the click acts on the store's entry.
    row.button->onClick.AddListener([this, row, task, pulse] { ClickedButton(row, *task, pulse); });
  }
  return row;
}

void AchievementUIManager::ClickedButton(const Row& row, Achievement& achievement, engine::Tween pulse) {
  // A second click before the row is rebuilt finds it claimed already.
  if (achievement.isCollected) return;
  // The pulse is stopped before the scale is reset; otherwise it would go on resizing the row, or
  // leave it at a size between 1 and 1.05.
  pulse.Pause();
  row.object->transform().SetLocalScale(engine::Vec3(1));
  if (row.collected) row.collected->text = "CLAIMED";
  if (row.background) row.background->sprite = imageAchiveNormal;
  if (row.button) row.button->interactable = false;
  Show(row.completedImage, true);
  // The coins start from the completed mark, shown just above, or from the row itself if the
  // template has no such part.
  PayClaim(achievement.coinsToReward, row.completedImage ? *row.completedImage : *row.object);
  Show(row.coins, false);
  // The store is told before the red dot is refreshed, because the dot is worked out from the
  // store.
  if (achievementManager) achievementManager->AchievementRewardCollected(achievement);
  CheckAndNotifyUncollectedRewards();
}

// Pays by exactly one of two routes, so a claim is never credited twice from here. The flying
// reward takes the amount if it can be created; a missing template or panel, or a copy without a
// CoinReward, leaves reward null and the wallet is credited directly.
void AchievementUIManager::PayClaim(int coins, const engine::GameObject& from) {
  CoinReward* reward = nullptr;
  if (rewardCoinsObj && achievementPanel)
    reward = engine::Instantiate(*rewardCoinsObj, from.transform().position(), engine::kIdentityRotation, achievementPanel)
                 ->GetComponent<CoinReward>();
  if (reward) reward->RewardInstantiated(coins, rewardCoinsTarget);
  // With nothing to show them, the coins still reach the wallet.
  else if (CollectablesManager::Instance) CollectablesManager::Instance->AddCoins(coins);
}

// Without a store nothing counts as waiting, which keeps the red dot hidden.
bool AchievementUIManager::CheckForUncollectedRewards() const {
  if (!achievementManager) return false;
  return std::any_of(achievementManager->achievements.begin(), achievementManager->achievements.end(), Claimable);
}

void AchievementUIManager::CheckAndNotifyUncollectedRewards() { Show(redDot, CheckForUncollectedRewards()); }

// Counts completed tasks whether claimed or not: 3 completed out of 8 reads "3/8", and claiming
// one of them leaves it unchanged.
void AchievementUIManager::UpdateAchievementSummary() {
  if (!achievementSummaryText || !achievementManager) return;
  const auto& all = achievementManager->achievements;
  const auto done = std::count_if(all.begin(), all.end(), [](const Achievement& a) { return a.isCompleted; });
  achievementSummaryText->text = fmt::format("{}/{}", done, all.size());
}

void AchievementUIManager::UpdateAchievementUI() {
  PopulateAchievementUI();
  UpdateAchievementSummary();
}

// The reset comes before the rebuild so that the new rows show the fresh period. A closed panel
// needs no rebuild, since opening it makes its rows anew.
void AchievementUIManager::TimeCompleteCallback() {
  if (achievementManager) achievementManager->ResetAllAchievements();
  if (ScoreManager::Instance) ScoreManager::Instance->ResetNewBestScore();
  if (uiOn) UpdateAchievementUI();
}

}  // namespace game
