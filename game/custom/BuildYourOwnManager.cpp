/*
 * Runs the panel where the player gives each fruit size a character, and builds the playable set
 * from those choices. LoadOnce brings in stored unlocks and choices before anything uses them. A
 * tap on a slot opens the picker (ToggleSelectMenu); a tap on a character goes to
 * ClickedOnAnyButton, which settles coins or ads, then TakeChoice fills the slot and
 * SaveWobbinsData stores it. Once every slot is filled, AllMenusComplete makes the sized copies.
 * Stored choices are indices into allWobbinsStable, which holds all menus' entries; allWobbins is
 * the picker's list and leaves hidden menus out.
 */
#include "game/custom/BuildYourOwnManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/custom/VirtualizedGrid.h"
#include "game/economy/CollectablesManager.h"
#include "game/economy/ModesManager.h"
#include "game/field/Fruit.h"
#include "game/field/MergeManager.h"
#include "game/services/AdsManagerMax.h"

namespace game {

namespace {
// Gives keys such as "Wobbin_2_5_Unlocked". The position is the entry's place in its slot's list,
// so reordering a list hands stored progress to other characters.
std::string EntryKey(int slot, int position, const char* what) {
  return "Wobbin_" + std::to_string(slot) + "_" + std::to_string(position) + "_" + what;
}

// Each size is this much wider than the one below: the thirteen sizes span a factor of four.
const float kGrowthPerSize = static_cast<float>(std::pow(2.0, 2.0 / (kFruitTypeCount - 1)));

BuildYourOwnManager::SpritePtr PictureOf(const BuildYourOwnManager::WobbinsData& entry) {
  const Fruit* fruit = entry.prefap ? entry.prefap->GetComponent<Fruit>() : nullptr;
  return fruit ? fruit->GetSprite() : nullptr;
}

// The Fruit on the prefab itself, not a copy. Its address is what identifies a slot's choice when
// the picker opens and when the choice is saved.
const Fruit* TemplateOf(const BuildYourOwnManager::WobbinsData& entry) {
  return entry.prefap ? entry.prefap->GetComponent<Fruit>() : nullptr;
}

// Accepts null, so scene references that were left unset need no check at the call.
void Show(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

// How the picker fades in and out.
constexpr float kPickerFade = 0.1f;
// The floating message rises to this height over kMessageRise seconds; it fades in, stays, then
// fades out and goes.
constexpr float kMessageTop = 300;
constexpr float kMessageRise = 1.7f;
constexpr float kMessageFadeIn = 0.2f;
// Counted from the moment the message appears, not from the end of the fade-in: the fade-out runs
// from 0.7 to 1.7 seconds and ends together with the rise.
constexpr float kMessageStay = 0.7f;
constexpr float kMessageFadeOut = 1;
// Where the picker scrolls a chosen character to: rows from the top, near the end, and the
// margins that put it in the middle of the view or above the bottom.
constexpr int kRowsFromEnd = 5;
constexpr int kRowsShownAtEnd = 4;
constexpr float kMarginMiddle = 405;
constexpr float kMarginEnd = 280;
constexpr int kRowsNeedingNoScroll = 2;
}  // namespace

StoredFlag BuildYourOwnManager::WobbinUnlockedKey(int slot, int position) { return {EntryKey(slot, position, "Unlocked")}; }
StoredInt BuildYourOwnManager::WobbinAdViewedKey(int slot, int position, int absent) {
  return {EntryKey(slot, position, "AdViewed"), absent};
}
StoredFlag BuildYourOwnManager::WobbinSelectedKey(int slot, int position) { return {EntryKey(slot, position, "Selected")}; }
// Reads as -1 while absent, which LoadWobbinsData takes as no choice stored under this key.
StoredInt BuildYourOwnManager::SelectedWobbinIndexKey(int slot) { return {"SelectedWobbinIndex_" + std::to_string(slot), -1}; }

std::array<FruitType, kFruitTypeCount> BuildYourOwnManager::AllFruitTypes() {
  std::array<FruitType, kFruitTypeCount> types{};
  for (int i = 0; i < kFruitTypeCount; ++i) types[static_cast<size_t>(i)] = static_cast<FruitType>(i);
  return types;
}

void BuildYourOwnManager::Awake() {
  if (buildMenus.size() > kFruitTypeCount) {
    // The slot index is the size: a fourteenth slot would have no size to build.
    engine::Log::Warning("{} custom slots; only the first {} are sizes", buildMenus.size(), kFruitTypeCount);
    buildMenus.resize(kFruitTypeCount);
  }
  // An instance that fails to claim the place stops here and subscribes to no ad events.
  if (!engine::ClaimInstance(Instance, this)) return;
  // The advertisement events are everyone's: the builder acts only on the ads it asked for.
  subscriptions_.push_back(AdsManagerMax::onRewardedAd.Subscribe([this] { RewardedAdCallback(); }));
  subscriptions_.push_back(AdsManagerMax::onRewardedFailed.Subscribe([this] { RewardedFailedAdCallback(); }));
  subscriptions_.push_back(AdsManagerMax::onRewardedNotReceived.Subscribe([this] { RewardNotReceived(); }));
  subscriptions_.push_back(AdsManagerMax::onRewardedAdClosed.Subscribe([this] { RewardAdClosed(); }));
}

void BuildYourOwnManager::Start() {
  tutCustom = tutCustomKey.Get();
  // The correction below changes only the step in memory; the stored one stays until SetTutorial
  // next writes it.
  if (tutCustom < 0 || tutCustom > kLastTutorialStep) {
    engine::Log::Warning("stored {} is {}; the tutorial is taken as done", tutCustomKey.key, tutCustom);
    tutCustom = kLastTutorialStep;
  }
  CollectablesManager* wallet = CollectablesManager::Instance;
  if (wallet && wallet->ReturnShakes() > kShakesForNoRewards) {
    for (engine::GameObject* o : buttons) Show(o, false);
    if (MergeManager::Instance) {
      MergeManager::Instance->NoMoreReward();
      MergeManager::Instance->NoMoreRewardPuzzle();
    }
  }
  Show(tutorialHand, tutCustom <= 0);
  Show(tutorialHand2, false);
  Show(tutorialHandPlay, false);
  if (selectMenu) canvasSelectMenu = selectMenu->GetComponent<engine::CanvasGroup>();
  // Measured once, before the picker is first opened: ToggleSelectMenu sets the height to this one
  // times the row count, and measuring again later would multiply a height already multiplied.
  if (scrollArea) initScrollSize = {scrollArea->rect().width, scrollArea->rect().height};
  // Has to come before the grid is filled and the play button is decided, since it may swap in
  // other character lists and restores the slots' choices.
  LoadOnce();
  Show(selectMenu, false);
  for (size_t m = 0; m < buildMenus.size(); ++m) {
    engine::Button* button = buildMenus[m].button;
    if (!button) continue;
    int slot = static_cast<int>(m);
    button->onClick.RemoveAllListeners();
    // The slot is captured by value, so each button keeps its own number after the loop has moved
    // on.
    button->onClick.AddListener([this, slot] { ToggleSelectMenu(slot); });
  }
  BuildAllWobbinsMenu();
  ShowPlayButton(CheckAllMenusHaveSelection());
  // Sums the prices in allWobbins, so it follows BuildAllWobbinsMenu, which takes the hidden menus
  // out of that list.
  CheckAllPricedWobbinsUnlocked();
}

void BuildYourOwnManager::OnDestroy() {
  // The ad callbacks capture this, so their subscriptions are given up together with the instance.
  subscriptions_.clear();
  engine::ReleaseInstance(Instance, this);
}

void BuildYourOwnManager::VisitReferences(engine::ReferenceMap& map) {
  for (Fruit*& f : selectedWobbinsPrefabs) map(f);
  map(customParent);
  map(progressionImages);
  map(coinsObjexts);
  for (BuildMenu& menu : buildMenus) map(menu.button);
  map(selectMenu);
  map(canvasSelectMenu);
  map(gridButtonsSelectMenu);
  map(scrollArea);
  map(virtualizedGrid);
  map(progresionNumber);
  map(playModeButton);
  map(progressionImage);
  map(originalParentProgression);
  map(newParentProgression);
  map(tutorialHand);
  map(tutorialHand2);
  map(tutorialHandPlay);
  map(buttons);
}

// Copies pointers, so an unlock made through one list shows in the others. Indices do differ: if
// the first menu has 5 entries and is hidden, the second menu's first entry is 0 here but 5 in
// allWobbinsStable.
void BuildYourOwnManager::BuildAllWobbinsMenu() {
  allWobbins.clear();
  for (const BuildMenu& menu : buildMenus)
    if (!menu.hidden) allWobbins.insert(allWobbins.end(), menu.menuList.begin(), menu.menuList.end());
  if (virtualizedGrid) virtualizedGrid->Init(allWobbins);
}

// The order matters: old choices are erased before they could be read, and the Japanese lists are
// in place before LoadWobbinsData gathers the entries. LoadWobbinsData sets the flag that makes
// later calls return at once.
void BuildYourOwnManager::LoadOnce() {
  if (loaded) return;
  ResetBuildYourOwn();
  JapanMethod();
  LoadWobbinsData();
}

// Runs once per store, guarded by its own stored flag. It removes the choices, both the slot's
// index and the marks on entries, and leaves unlocks and ad counts alone.
void BuildYourOwnManager::ResetBuildYourOwn() {
  if (eraseDataKey.Get()) return;
  eraseDataKey.Set(true);
  engine::PrefsStore& prefs = engine::Prefs();
  for (size_t m = 0; m < buildMenus.size(); ++m) {
    int slot = static_cast<int>(m);
    prefs.DeleteKey(SelectedWobbinIndexKey(slot).key);
    for (size_t j = 0; j < buildMenus[m].menuList.size(); ++j)
      prefs.DeleteKey(WobbinSelectedKey(slot, static_cast<int>(j)).key);
  }
  prefs.Save();
}

// jp counts from 1: 1 takes buildMenusJp[0], while 0 or a number past the end keeps the menu's own
// list. The stored keys name only slot and position, so both variants share them.
void BuildYourOwnManager::JapanMethod() {
  if (!japanOnKey.Get()) return;
  for (BuildMenu& menu : buildMenus)
    if (menu.jp > 0 && menu.jp <= static_cast<int>(buildMenusJp.size()))
      menu.menuList = buildMenusJp[static_cast<size_t>(menu.jp - 1)].menuList;
}

void BuildYourOwnManager::LoadWobbinsData() {
  allWobbinsStable.clear();
  for (const BuildMenu& menu : buildMenus)
    allWobbinsStable.insert(allWobbinsStable.end(), menu.menuList.begin(), menu.menuList.end());
  // The search for earlier choices below looks in allWobbins but uses the result as an index into
  // allWobbinsStable. That works because the two lists are equal at this point;
  // BuildAllWobbinsMenu filters allWobbins afterwards.
  allWobbins = allWobbinsStable;

  for (size_t m = 0; m < buildMenus.size(); ++m) {
    int slot = static_cast<int>(m);
    for (size_t j = 0; j < buildMenus[m].menuList.size(); ++j) {
      WobbinsData& entry = *buildMenus[m].menuList[j];
      int position = static_cast<int>(j);
      entry.isUnlocked = WobbinUnlockedKey(slot, position).Get();
      // The count already set on the entry serves as the value while the key is absent.
      entry.adViewed = WobbinAdViewedKey(slot, position, entry.adViewed).Get();
      // An edited store may hold any number; more than needed would count as watched without
      // the unlock, fewer than none would ask for more ads than the entry needs. An entry that
      // takes no ads never reads its count.
      if (int counted = std::clamp(entry.adViewed, 0, std::max(0, entry.adCount));
          entry.adCount > 0 && counted != entry.adViewed) {
        engine::Log::Warning("stored {} is {}; it counts as {}", WobbinAdViewedKey(slot, position).key, entry.adViewed, counted);
        entry.adViewed = counted;
      }
      entry.notAvail = false;
    }
  }
  for (size_t m = 0; m < buildMenus.size(); ++m) {
    int slot = static_cast<int>(m);
    int index = SelectedWobbinIndexKey(slot).Get();
    if (index == -1) {
      // The earlier scheme stored the choice on the entry itself.
      const std::vector<WobbinPtr>& list = buildMenus[m].menuList;
      for (size_t j = 0; j < list.size(); ++j) {
        if (!WobbinSelectedKey(slot, static_cast<int>(j)).Get()) continue;
        auto found = std::find(allWobbins.begin(), allWobbins.end(), list[j]);
        index = static_cast<int>(found - allWobbins.begin());
        break;
      }
    }
    // A catalogue that got shorter leaves the slot without a choice.
    if (index < 0 || index >= static_cast<int>(allWobbinsStable.size())) continue;
    // The index runs over all menus in a row: with two lists of 4 entries, 5 is the second entry
    // of the second list. A slot can therefore hold a character from another slot's list, and
    // changing a list's length shifts the stored choices that lie behind it.
    WobbinsData& entry = *allWobbinsStable[static_cast<size_t>(index)];
    entry.notAvail = false;
    entry.image = PictureOf(entry);
    TakeChoice(m, entry);
  }
  loaded = true;
}

// Expects entry.image to be up to date, because it paints both the slot's button and the
// progression picture from it. An entry without a Fruit on its prefab leaves the slot counted as
// empty. Saving is left to the caller.
void BuildYourOwnManager::TakeChoice(size_t slot, WobbinsData& entry) {
  BuildMenu& menu = buildMenus[slot];
  menu.wobbinPrefabs = entry.prefap ? entry.prefap->GetComponent<Fruit>() : nullptr;
  menu.brainRotSound = entry.brainRotSound;
  if (menu.button)
    if (engine::GameObject* face = menu.button->gameObject()->FindDescendant("Image"))
      if (auto* image = face->GetComponent<engine::Image>()) image->sprite = entry.image;
  if (slot < progressionImages.size() && progressionImages[slot]) progressionImages[slot]->sprite = entry.image;
}

// Writes the state of every entry and slot, so it must not run before LoadOnce: entries not yet
// loaded would overwrite the stored unlocks.
void BuildYourOwnManager::SaveWobbinsData() {
  for (size_t m = 0; m < buildMenus.size(); ++m) {
    int slot = static_cast<int>(m);
    const BuildMenu& menu = buildMenus[m];
    for (size_t j = 0; j < menu.menuList.size(); ++j) {
      int position = static_cast<int>(j);
      WobbinUnlockedKey(slot, position).Set(menu.menuList[j]->isUnlocked);
      // Clears the marks of the earlier scheme. LoadWobbinsData falls back to them when the index
      // is -1, so a mark left behind would bring an old choice back into an emptied slot.
      WobbinSelectedKey(slot, position).Set(false);
      WobbinAdViewedKey(slot, position).Set(menu.menuList[j]->adViewed);
    }
    int index = -1;
    if (menu.wobbinPrefabs) {
      // The slot keeps only the Fruit, so its entry is found again by that pointer; if two entries
      // share a prefab, the first one is stored.
      auto found = std::find_if(allWobbinsStable.begin(), allWobbinsStable.end(), [&](const WobbinPtr& e) {
        return e->prefap && e->prefap->GetComponent<Fruit>() == menu.wobbinPrefabs;
      });
      if (found != allWobbinsStable.end()) index = static_cast<int>(found - allWobbinsStable.begin());
    }
    SelectedWobbinIndexKey(slot).Set(index);
  }
  engine::Prefs().Save();
}

bool BuildYourOwnManager::CheckAllMenusHaveSelection() const {
  return std::all_of(buildMenus.begin(), buildMenus.end(), [](const BuildMenu& m) { return m.wobbinPrefabs != nullptr; });
}

// Looks at the built copies, not at the slots' choices: it stays false until AllMenusComplete has
// filled the set.
bool BuildYourOwnManager::HasCompleteSet() const {
  return std::none_of(selectedWobbinsPrefabs.begin(), selectedWobbinsPrefabs.end(), [](Fruit* f) { return f == nullptr; });
}

// Also called with slots still empty, by ExitCustomMenuFromModes; those sizes then stay null in
// the set. allMenuComplete therefore says that a set was built, not that it is full.
void BuildYourOwnManager::AllMenusComplete() {
  LoadOnce();
  allMenuComplete = true;
  // Destroyed objects stay children until the end of the frame, so the count holds still during
  // this loop and the new copies stand beside the old ones for a while.
  if (customParent)
    for (int i = 0; i < customParent->childCount(); ++i) engine::Destroy(customParent->child(i));
  // Drops the pointers to the old copies now, before those objects go.
  selectedWobbinsPrefabs.fill(nullptr);
  if (!customParent) {
    // Copies outside an inactive container would fall into the field.
    engine::Log::Error("the custom set has no container for its pieces; it stays empty");
  } else {
    for (size_t m = 0; m < buildMenus.size(); ++m) {
      const Fruit* chosen = buildMenus[m].wobbinPrefabs;
      if (!chosen) continue;
      engine::GameObject* copy = engine::Instantiate(*chosen->gameObject(), customParent);
      Fruit* fruit = copy->GetComponent<Fruit>();
      // How many sizes the character moves from its prefab's own size to the slot's. One step is a
      // factor of 2^(2/12), about 1.12: a Patru character (3) in slot 0 gives -3 steps and about
      // 0.71 times the size, and 6 steps up would double it.
      int steps = static_cast<int>(selectedFruitType[m]) - static_cast<int>(fruit->fruitType);
      float k = std::pow(kGrowthPerSize, static_cast<float>(steps));
      // The root's own scale is the piece's grow-in animation; its parts carry its size.
      for (int i = 0; i < copy->childCount(); ++i) {
        engine::Transform& part = copy->child(i)->transform();
        part.SetLocalScale(part.localScale() * k);
      }
      // Set only after the steps are worked out, as they need the prefab's own type.
      fruit->fruitType = selectedFruitType[m];
      selectedWobbinsPrefabs[m] = fruit;
    }
  }
  // Emptied first, so a slot whose new character has no sound does not keep the last one's.
  std::fill(customSounds.begin(), customSounds.end(), nullptr);
  for (size_t m = 0; m < buildMenus.size(); ++m)
    if (buildMenus[m].brainRotSound) customSounds[m] = buildMenus[m].brainRotSound;
  // The field builds whatever is chosen when it starts in the custom mode; only a whole set is
  // one to play.
  bool whole = CheckAllMenusHaveSelection();
  ShowPlayButton(whole);
  if (whole && tutCustom == 2) {
    SetTutorial(3);
    Show(tutorialHandPlay, true);
  }
  // The old copies go at the end of the frame; the field lets go of them before that.
  onCustomSetBuilt.Raise();
}

void BuildYourOwnManager::CheckAllPricedWobbinsUnlocked() {
  if (!CollectablesManager::Instance) return;
  // Wide enough that adding up many int prices does not overflow.
  long long total = 0;
  for (const WobbinPtr& entry : allWobbins) total += entry->price;
  // A catalogue with nothing to buy leaves the coin rewards on: coins have other uses.
  if (total > 0 && CollectablesManager::Instance->ReturnCoinsCollected() >= total) OnAllPricedWobbinsUnlocked();
}

void BuildYourOwnManager::OnAllPricedWobbinsUnlocked() {
  if (MergeManager::Instance) MergeManager::Instance->NoMoreReward();
  for (engine::GameObject* o : coinsObjexts)
    if (o) o->SetActive(false);
}

// Fills a slot without the picker, so no price or ad comes into it. The entry is an index into
// allWobbinsStable, which still counts hidden menus, and not a position in the picker.
void BuildYourOwnManager::ChooseWobbin(int slot, int entry) {
  LoadOnce();
  if (slot < 0 || slot >= static_cast<int>(buildMenus.size())) {
    engine::Log::Warning("there is no custom slot {} (the slots are 0 to {})", slot, static_cast<int>(buildMenus.size()) - 1);
    return;
  }
  if (entry < 0 || entry >= static_cast<int>(allWobbinsStable.size())) {
    engine::Log::Warning("there is no custom character {} (the characters are 0 to {})", entry,
                         static_cast<int>(allWobbinsStable.size()) - 1);
    return;
  }
  WobbinsData& chosen = *allWobbinsStable[static_cast<size_t>(entry)];
  chosen.image = PictureOf(chosen);
  TakeChoice(static_cast<size_t>(slot), chosen);
  SaveWobbinsData();
  if (CheckAllMenusHaveSelection()) {
    isComplete = true;
    AllMenusComplete();
  }
}

// ---- the panel and the picker ----

void BuildYourOwnManager::SetTutorial(int step) {
  // The steps advance in one order: 1 when the first character is picked, 2 when a slot is opened
  // after that, 3 when the full set is built.
  tutCustom = step;
  tutCustomKey.Set(step);
}

void BuildYourOwnManager::ShowPlayButton(bool shown) {
  if (playModeButton) playModeButton->gameObject()->SetActive(shown);
}

void BuildYourOwnManager::MoveProgression(bool ontoPanel) {
  if (!progressionImage) return;
  engine::GameObject* parent = ontoPanel ? newParentProgression : originalParentProgression;
  if (parent) progressionImage->transform().SetParent(&parent->transform(), false);
  progressionImage->SetActive(ontoPanel);
}

void BuildYourOwnManager::EnterCustomMode() {
  MoveProgression(true);
  Show(tutorialHandPlay, false);
  // Cleared on every visit, so a set completed earlier does not start a game when the panel
  // closes.
  isComplete = false;
  customModeOpened = true;
  onOpenCloseCustomMenu.Raise(true);
}

void BuildYourOwnManager::ExitCustomMenu() {
  onOpenCloseCustomMenu.Raise(false);
  // A set finished on this visit is played at once when the custom mode is the one chosen.
  if (isComplete && ModesManager::Instance && ModesManager::Instance->ReturnCustom() && playModeButton)
    playModeButton->onClick.Invoke();
  // Still true while the play button's listeners run above; from here on, ExitCustomMenuFromModes
  // does nothing until the panel is entered again.
  customModeOpened = false;
  MoveProgression(false);
}

// Leaves without pressing play. If no set has been built yet, it builds one from whatever is
// chosen so far.
void BuildYourOwnManager::ExitCustomMenuFromModes() {
  if (!customModeOpened) return;
  if (!allMenuComplete) AllMenusComplete();
  customModeOpened = false;
  onOpenCloseCustomMenu.Raise(false);
  MoveProgression(false);
}

int BuildYourOwnManager::CalculateRowCount(int count) const {
  if (!gridButtonsSelectMenu) {
    engine::Log::Error("the picker has no grid layout; it has no rows");
    return 0;
  }
  // At least one column, so the division is valid. It rounds up: 10 entries in 3 columns make (10
  // + 2) / 3 = 4 rows.
  int columns = std::max(1, gridButtonsSelectMenu->constraintCount);
  return (count + columns - 1) / columns;
}

// Only opens the picker, for the given slot; ExitSelectMenu closes it.
void BuildYourOwnManager::ToggleSelectMenu(int slot) {
  if (slot < 0 || slot >= static_cast<int>(buildMenus.size())) {
    engine::Log::Warning("there is no custom slot {} (the slots are 0 to {})", slot, static_cast<int>(buildMenus.size()) - 1);
    return;
  }
  if (tutCustom == 1) {
    SetTutorial(2);
    Show(tutorialHand, false);
    Show(tutorialHand2, false);
  }
  currentMenuIndex = slot;
  if (progresionNumber) progresionNumber->text = std::to_string(slot + 1) + ".";
  const Fruit* chosen = buildMenus[static_cast<size_t>(slot)].wobbinPrefabs;
  int chosenAt = -1;
  for (size_t i = 0; i < allWobbins.size(); ++i) {
    // Sets the mark on every entry, which also clears the one left by the slot opened before.
    allWobbins[i]->selected = chosen && TemplateOf(*allWobbins[i]) == chosen;
    if (allWobbins[i]->selected) chosenAt = static_cast<int>(i);
  }
  if (canvasSelectMenu) {
    // A closing fade still running would hide the picker just opened.
    if (pickerFade_) pickerFade_->Kill();
    // Made transparent before it is shown, so the picker does not flash at full strength ahead of
    // the fade.
    canvasSelectMenu->alpha = 0;
    pickerFade_ = engine::DOFade(*canvasSelectMenu, 1, kPickerFade).SetEase(engine::Ease::Linear);
    Show(selectMenu, true);
  }
  rowCount = CalculateRowCount(static_cast<int>(allWobbins.size()));
  if (scrollArea) scrollArea->SetSizeDelta({initScrollSize.x, initScrollSize.y * static_cast<float>(rowCount)});
  if (chosenAt >= 0 && gridButtonsSelectMenu) {
    // With 3 columns and 20 rows, entry 23 is in row 7 and gets the middle margin. Row 18 lies
    // past 20 - 5, so row 16 with the end margin is used instead, which keeps the list from
    // scrolling beyond its end.
    int row = chosenAt / std::max(1, gridButtonsSelectMenu->constraintCount);
    float margin = kMarginMiddle;
    if (row > rowCount - kRowsFromEnd) {
      row = rowCount - kRowsShownAtEnd;
      margin = kMarginEnd;
    }
    float pitch = gridButtonsSelectMenu->cellSize.y + gridButtonsSelectMenu->spacing.y;
    // At a pitch of 200, row 7 gives 7 * 200 - 405 = 995. Rows 0 to 2 stay at the top, so a list
    // of up to six rows does not scroll at all.
    float y = row > kRowsNeedingNoScroll ? pitch * static_cast<float>(row) - margin : 0;
    engine::ScrollRect* view = scrollArea ? scrollArea->gameObject()->GetComponentInParent<engine::ScrollRect>() : nullptr;
    if (view && view->content) {
      // Speed left from an earlier drag would carry the list away from the position set next.
      view->StopMovement();
      view->content->SetAnchoredPositionY(y);
    }
  }
  // Comes last, once the marks, the height and the scroll position that decide what is visible are
  // set.
  if (virtualizedGrid) virtualizedGrid->UpdateVisible(true);
}

void BuildYourOwnManager::ExitSelectMenu() {
  if (!canvasSelectMenu) {
    Show(selectMenu, false);
    return;
  }
  // A local copy for the callback, which then does not need this object when the fade ends.
  engine::GameObject* picker = selectMenu;
  if (pickerFade_) pickerFade_->Kill();
  pickerFade_ = engine::DOFade(*canvasSelectMenu, 0, kPickerFade).SetEase(engine::Ease::Linear).OnComplete([picker] {
    Show(picker, false);
  });
}

void BuildYourOwnManager::ClickedOnAnyButton(const WobbinPtr& wobbin, engine::GameObject* selectedObj,
                                             engine::GameObject* grey, int targetMenuIndex, engine::Image* bg) {
  // A tap passes through stages, each of which may end it: availability, coins, ads, then the open
  // slot. Only a tap that passes them all changes the choice.
  if (!wobbin) return;
  WobbinsData& entry = *wobbin;
  if (entry.notAvail) {
    SpawnMessage("FIRST UNBLOCK IN " + entry.notAvailableText);
    return;
  }
  if (!entry.isUnlocked) {
    if (entry.price > 0) {
      CollectablesManager* wallet = CollectablesManager::Instance;
      // Without a wallet the coins are 0, less than any price that gets here, so the return below
      // also keeps the null wallet from being used.
      coins = wallet ? wallet->ReturnCoins() : 0;
      if (coins < entry.price) {
        SpawnMessage("NOT ENOUGH COINS");
        return;
      }
      wallet->RemoveCoins(entry.price);
      Show(grey, false);
      entry.isUnlocked = true;
    }
    if (entry.adCount > 0 && entry.adViewed < entry.adCount) {
      if (!AdsManagerMax::Instance) return;
      // The request is noted before the ad is asked for, so a callback raised during that call
      // already finds it. The tap ends here; RewardedAdCallback comes back to this method once
      // enough ads are watched.
      rewardedAd = true;
      rewardedReceived = false;
      wobbinFromAd = {wobbin, selectedObj, grey, targetMenuIndex, bg};
      AdsManagerMax::Instance->ShowRewardedAd();
      return;
    }
  }
  if (targetMenuIndex < 0 || targetMenuIndex >= static_cast<int>(buildMenus.size())) {
    // A paid unlock above is kept; there is just no slot to put the character in.
    engine::Log::Warning("a character was tapped with no custom slot open");
    return;
  }
  if (tutCustom == 0) {
    SetTutorial(1);
    Show(tutorialHand, false);
    Show(tutorialHand2, true);
  }
  if (virtualizedGrid) virtualizedGrid->Deselect();
  // Refreshed first because TakeChoice paints the slot from entry.image.
  entry.image = PictureOf(entry);
  TakeChoice(static_cast<size_t>(targetMenuIndex), entry);
  entry.selected = true;
  Show(selectedObj, true);
  if (bg) bg->sprite = spriteSelected;
  SaveWobbinsData();
  // True again on each later change to a full set, so swapping one character rebuilds all the
  // copies.
  if (CheckAllMenusHaveSelection()) {
    isComplete = true;
    AllMenusComplete();
  }
}

void BuildYourOwnManager::SpawnMessage(const std::string& textToDispay) {
  // Without a template or a parent the message is skipped, and the caller's work goes on.
  if (!textNotAvailable || !newParentProgression) return;
  engine::GameObject* message = engine::Instantiate(*textNotAvailable, newParentProgression);
  message->SetActive(true);
  if (auto* text = message->GetComponentInChildren<engine::Text>()) text->text = textToDispay;
  // The message fades as a whole, with whatever it is drawn on.
  auto* group = message->GetComponent<engine::CanvasGroup>();
  if (!group) group = message->AddComponent<engine::CanvasGroup>();
  // Every tween belongs to the message, so a message destroyed early takes them along.
  engine::DOLocalMoveY(message->transform(), kMessageTop, kMessageRise);
  group->alpha = 0;
  engine::DOFade(*group, 1, kMessageFadeIn);
  engine::DOFade(*group, 0, kMessageFadeOut).SetDelay(kMessageStay).OnComplete([message] { engine::Destroy(message); });
}

// ---- rewarded advertisements ----

void BuildYourOwnManager::DropPendingAd() {
  // Also lets go of the picker cell's objects, so a later reward cannot act on them.
  wobbinFromAd = {};
  rewardedAd = false;
  rewardedReceived = false;
}

void BuildYourOwnManager::RewardedAdCallback() {
  rewardedReceived = true;
  // The ad was asked for by another part of the game, so no entry is credited.
  if (!rewardedAd) return;
  WobbinFromAd pending = wobbinFromAd;
  if (pending.wobbin) {
    WobbinsData& entry = *pending.wobbin;
    ++entry.adViewed;
    // Saved after each ad, so a character that needs 3 keeps its 1/3 or 2/3 if the game ends
    // before the next.
    SaveWobbinsData();
    if (pending.grey)
      if (engine::GameObject* count = pending.grey->FindDescendant("AdCount"))
        if (auto* text = count->GetComponent<engine::Text>())
          text->text = std::to_string(entry.adViewed) + "/" + std::to_string(entry.adCount);
    if (entry.adViewed >= entry.adCount) {
      entry.isUnlocked = true;
      Show(pending.grey, false);
      // The entry is unlocked by now, so this second pass skips coins and ads and goes straight on
      // to putting the character in the slot that was open.
      ClickedOnAnyButton(pending.wobbin, pending.selectedObj, pending.grey, pending.index, pending.bgObj);
    }
  }
  DropPendingAd();
}

// No view is counted; the player has to tap the character again to ask for another ad.
void BuildYourOwnManager::RewardedFailedAdCallback() { DropPendingAd(); }

void BuildYourOwnManager::RewardNotReceived() { DropPendingAd(); }

void BuildYourOwnManager::RewardAdClosed() {
  // The reward may come before or after the closing; a closing without it ends the request.
  if (rewardedReceived) rewardedReceived = false;
  else rewardedAd = false;
}

}  // namespace game
