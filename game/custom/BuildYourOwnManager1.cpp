/*
 * Runs a per-slot character picker, from the stored choices through buying and choosing to the
 * finished set. Start loads the stored flags and gives each slot button a listener that opens the
 * picker for that slot. A tap on a cell runs ClickedOnButton, which may spend coins, moves the
 * slot's selected flag, shows the choice, saves, and rebuilds the set once every slot has one. The
 * selected flags decide whether the set is complete, while each slot's wobbinPrefabs and
 * brainRotSound, written by ShowChoice, supply what goes into it.
 */
#include "game/custom/BuildYourOwnManager1.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/custom/BuildYourOwnManager.h"
#include "game/economy/CollectablesManager.h"
#include "game/economy/ModesManager.h"
#include "game/field/Fruit.h"

namespace game {

namespace {
constexpr float kFadeSeconds = 0.1f;

engine::Image* ChildImage(engine::GameObject* object, const char* name) {
  engine::GameObject* child = object ? object->FindDescendant(name) : nullptr;
  return child ? child->GetComponent<engine::Image>() : nullptr;
}

// The alpha is set to 0 before the tween, so a panel that was partly or fully visible also fades
// in from nothing. Without a group the panel simply appears.
void FadeIn(engine::CanvasGroup* group, engine::GameObject* panel) {
  if (panel) panel->SetActive(true);
  if (!group) return;
  group->alpha = 0;
  engine::DOFade(*group, 1, kFadeSeconds).SetEase(engine::Ease::Linear);
}
}  // namespace

void BuildYourOwnManager1::Awake() { engine::ClaimInstance(Instance, this); }

void BuildYourOwnManager1::OnDestroy() { engine::ReleaseInstance(Instance, this); }

// The pointers are passed from where they are stored, inside the slots and the strip too. A new
// field that points into the scene needs its own entry here.
void BuildYourOwnManager1::VisitReferences(engine::ReferenceMap& map) {
  for (BuildMenu& menu : buildMenus) map(menu.button);
  map(selectMenu);
  map(canvasSelectMenu);
  map(gridButtonsSelectMenu);
  map(scrollArea);
  map(customModeMenu);
  map(canvasCustomModeMenu);
  map(playModeButton);
  for (engine::Image*& image : progressionImages) map(image);
}

void BuildYourOwnManager1::Start() {
  if (customModeMenu) {
    customModeMenu->SetActive(false);
    canvasCustomModeMenu = customModeMenu->GetComponent<engine::CanvasGroup>();
  }
  if (selectMenu) canvasSelectMenu = selectMenu->GetComponent<engine::CanvasGroup>();
  // ExitCustomMenu tests this copy, not the stored key, so a later change of the key does not
  // reach it by itself.
  isCustom = ModesManager::isCustomKey.Get();
  selectedWobbinsPrefabs.assign(buildMenus.size(), nullptr);
  customSounds.assign(buildMenus.size(), nullptr);
  // Taken before the picker can grow the area: this height counts as one row in ToggleSelectMenu.
  if (scrollArea) initScrollSize = scrollArea->sizeDelta();
  LoadWobbinsData();
  if (selectMenu) selectMenu->SetActive(false);
  for (size_t m = 0; m < buildMenus.size(); ++m) {
    engine::Button* button = buildMenus[m].button;
    if (!button) continue;
    int slot = static_cast<int>(m);
    button->onClick.AddListener([this, slot] { ToggleSelectMenu(slot); });
  }
  // Has to follow LoadWobbinsData, because the check reads the selected flags loaded there.
  if (playModeButton) playModeButton->gameObject()->SetActive(CheckAllMenusHaveSelection());
}

void BuildYourOwnManager1::LoadWobbinsData() {
  for (size_t m = 0; m < buildMenus.size(); ++m) {
    BuildMenu& menu = buildMenus[m];
    for (size_t j = 0; j < menu.menuList.size(); ++j) {
      WobbinsData& entry = menu.menuList[j];
      int slot = static_cast<int>(m), position = static_cast<int>(j);
      entry.isUnlocked = BuildYourOwnManager::WobbinUnlockedKey(slot, position).Get();
      entry.selected = BuildYourOwnManager::WobbinSelectedKey(slot, position).Get();
    }
    // Where stored data marks several entries, the last one is the choice.
    for (const WobbinsData& entry : menu.menuList)
      if (entry.selected) ShowChoice(m, entry);
  }
}

// The keys are built from slot and list position, so reordering a menuList hands stored purchases
// and choices to other characters.
void BuildYourOwnManager1::SaveWobbinsData() {
  for (size_t m = 0; m < buildMenus.size(); ++m) {
    for (size_t j = 0; j < buildMenus[m].menuList.size(); ++j) {
      const WobbinsData& entry = buildMenus[m].menuList[j];
      int slot = static_cast<int>(m), position = static_cast<int>(j);
      BuildYourOwnManager::WobbinUnlockedKey(slot, position).Set(entry.isUnlocked);
      BuildYourOwnManager::WobbinSelectedKey(slot, position).Set(entry.selected);
    }
  }
  engine::Prefs().Save();
}

// A slot with an empty list can never have a choice and keeps the result false; with no slots at
// all the result is true.
bool BuildYourOwnManager1::CheckAllMenusHaveSelection() const {
  for (const BuildMenu& menu : buildMenus) {
    bool chosen = false;
    for (const WobbinsData& entry : menu.menuList) chosen = chosen || entry.selected;
    if (!chosen) return false;
  }
  return true;
}

// The template and voice are always replaced, even by null, while the pictures keep their old
// sprite when the entry has no image.
void BuildYourOwnManager1::ShowChoice(size_t slot, const WobbinsData& entry) {
  BuildMenu& menu = buildMenus[slot];
  menu.wobbinPrefabs = entry.prefap ? entry.prefap->GetComponent<Fruit>() : nullptr;
  menu.brainRotSound = entry.brainRotSound;
  if (engine::Image* picture = ChildImage(menu.button ? menu.button->gameObject() : nullptr, "Image"); picture && entry.image)
    picture->sprite = entry.image;
  if (slot < progressionImages.size() && progressionImages[slot] && entry.image) progressionImages[slot]->sprite = entry.image;
}

void BuildYourOwnManager1::ToggleSelectMenu(int slot) {
  if (slot < 0 || slot >= static_cast<int>(buildMenus.size())) {
    engine::Log::Warning("BuildYourOwnManager1: there is no slot {}", slot);
    return;
  }
  if (gridButtonsSelectMenu) {
    engine::GameObject* grid = gridButtonsSelectMenu->gameObject();
    for (int i = 0; i < grid->childCount(); ++i) engine::Destroy(grid->child(i));
  }
  BuildMenu& menu = buildMenus[static_cast<size_t>(slot)];
  for (size_t j = 0; j < menu.menuList.size() && gridButtonsSelectMenu && selectMenuButtonPrefab; ++j) {
    WobbinsData& entry = menu.menuList[j];
    engine::GameObject* cell = engine::Instantiate(*selectMenuButtonPrefab, gridButtonsSelectMenu->gameObject());
    cell->SetActive(true);
    engine::GameObject* selected = cell->FindDescendant("Selected");
    engine::GameObject* price = cell->FindDescendant("Price");
    if (selected) selected->SetActive(entry.selected);
    if (engine::Image* picture = ChildImage(cell, "Image"); picture && entry.image) picture->sprite = entry.image;
    // Free entries are unlocked as their cell is built, so a tap on one skips the purchase branch
    // of ClickedOnButton. The flag reaches storage with the next save.
    if (entry.price <= 0 || entry.isUnlocked) {
      entry.isUnlocked = true;
      if (price) price->SetActive(false);
    } else if (price) {
      if (auto* text = price->GetComponent<engine::Text>()) text->text = std::to_string(entry.price);
      price->SetActive(true);
    }
    if (auto* button = cell->GetComponent<engine::Button>()) {
      int position = static_cast<int>(j);
      // The listener keeps slot and position as copies, and ClickedOnButton looks the entry up
      // again from them. The two object pointers belong to this same cell.
      button->onClick.AddListener(
          [this, slot, position, selected, price] { ClickedOnButton(slot, position, selected, price); });
    }
  }
  FadeIn(canvasSelectMenu, selectMenu);
  rowCount = CalculateRowCount(static_cast<int>(menu.menuList.size()));
  // Multiplies the height saved at Start, not the current one, so repeated openings do not add up:
  // a saved height of 200 with 3 rows gives 600 every time.
  if (scrollArea) scrollArea->SetSizeDelta(engine::Vec2(scrollArea->sizeDelta().x, initScrollSize.y * rowCount));
}

int BuildYourOwnManager1::CalculateRowCount(int count) const {
  if (!gridButtonsSelectMenu) {
    engine::Log::Error("BuildYourOwnManager1: the picker has no grid layout");
    return 0;
  }
  // At least one column, which rules out a division by zero. With 3 columns, 7 cells give (7 + 2)
  // / 3 = 3 rows, 6 give 2 and 0 give 0.
  int columns = std::max(1, gridButtonsSelectMenu->constraintCount);
  return (count + columns - 1) / columns;
}

void BuildYourOwnManager1::ClickedOnButton(int selectedMenu, int wobbin, engine::GameObject* selectedObj,
                                           engine::GameObject* price) {
  BuildMenu& menu = buildMenus[static_cast<size_t>(selectedMenu)];
  WobbinsData& entry = menu.menuList[static_cast<size_t>(wobbin)];
  if (!entry.isUnlocked) {
    CollectablesManager* wallet = CollectablesManager::Instance;
    coins = wallet ? wallet->ReturnCoins() : 0;
    // A balance equal to the price is enough: 100 coins buy an entry that costs 100. A refusal
    // returns before any flag or mark changes, so the earlier choice stays.
    if (!wallet || coins < entry.price) {
      engine::Log::Info("Locked and not enough coins to unlock");
      return;
    }
    wallet->RemoveCoins(entry.price);
    if (price) price->SetActive(false);
    entry.isUnlocked = true;
  }
  // All marks are cleared before the tapped cell's own is shown below; the other order would hide
  // the new mark as well.
  if (gridButtonsSelectMenu) {
    engine::GameObject* grid = gridButtonsSelectMenu->gameObject();
    for (int i = 0; i < grid->childCount(); ++i)
      if (engine::GameObject* mark = grid->child(i)->FindDescendant("Selected")) mark->SetActive(false);
  }
  // Keeps the slot to a single choice, which also clears any extra flags that came from storage.
  for (WobbinsData& other : menu.menuList) other.selected = false;
  entry.selected = true;
  if (selectedObj) selectedObj->SetActive(true);
  ShowChoice(static_cast<size_t>(selectedMenu), entry);
  // Stores the purchase and the choice together, after both flags are final.
  SaveWobbinsData();
  if (CheckAllMenusHaveSelection()) {
    isComplete = true;
    AllMenusComplete();
  }
}

// Starts from empty arrays so that nothing of an earlier set remains. A slot whose chosen entry
// has no Fruit keeps null in both arrays, its voice clip included.
void BuildYourOwnManager1::AllMenusComplete() {
  selectedWobbinsPrefabs.assign(buildMenus.size(), nullptr);
  customSounds.assign(buildMenus.size(), nullptr);
  for (size_t m = 0; m < buildMenus.size(); ++m) {
    const BuildMenu& menu = buildMenus[m];
    if (!menu.wobbinPrefabs) continue;
    selectedWobbinsPrefabs[m] = menu.wobbinPrefabs;
    if (menu.brainRotSound) customSounds[m] = menu.brainRotSound;
  }
  if (playModeButton) playModeButton->gameObject()->SetActive(true);
}

void BuildYourOwnManager1::EnterCustomMode() {
  if (!canvasCustomModeMenu) return;
  customModeOpened = true;
  FadeIn(canvasCustomModeMenu, customModeMenu);
  // Only a choice made after this opening sets it again, so looking at a finished set and leaving
  // does not trigger the play button in ExitCustomMenu.
  isComplete = false;
}

// With a group, the panel stays active until the fade ends, since hiding it at once would cut the
// fade short.
void BuildYourOwnManager1::FadeOut(engine::CanvasGroup* group, engine::GameObject* panel) {
  if (!group) {
    if (panel) panel->SetActive(false);
    return;
  }
  engine::DOFade(*group, 0, kFadeSeconds).SetEase(engine::Ease::Linear).OnComplete([panel] {
    if (panel) panel->SetActive(false);
  });
}

void BuildYourOwnManager1::ExitCustomMenu() {
  if (canvasCustomModeMenu) {
    customModeOpened = false;
    FadeOut(canvasCustomModeMenu, customModeMenu);
  }
  // Leaving after completing or changing the set acts like a press of the play button, provided
  // the custom mode was already on when Start ran.
  if (isComplete && isCustom && playModeButton) playModeButton->onClick.Invoke();
}

// Closes the panel only if it is open, and unlike ExitCustomMenu never presses the play button.
void BuildYourOwnManager1::ExitCustomMenuFromModes() {
  if (!canvasCustomModeMenu || !customModeOpened) return;
  customModeOpened = false;
  FadeOut(canvasCustomModeMenu, customModeMenu);
}

void BuildYourOwnManager1::ExitSelectMenu() { FadeOut(canvasSelectMenu, selectMenu); }

}  // namespace game
