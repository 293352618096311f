#include "game/custom/BuildYourOwnManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Image.h"
#include "game/economy/CollectablesManager.h"
#include "game/field/Fruit.h"
#include "game/field/MergeManager.h"

namespace game {

namespace {
std::string EntryKey(int slot, int position, const char* what) {
  return "Wobbin_" + std::to_string(slot) + "_" + std::to_string(position) + "_" + what;
}

// Each size is this much wider than the one below: the thirteen sizes span a factor of four.
const float kGrowthPerSize = static_cast<float>(std::pow(2.0, 2.0 / (kFruitTypeCount - 1)));

BuildYourOwnManager::SpritePtr PictureOf(const BuildYourOwnManager::WobbinsData& entry) {
  const Fruit* fruit = entry.prefap ? entry.prefap->GetComponent<Fruit>() : nullptr;
  return fruit ? fruit->GetSprite() : nullptr;
}
}  // namespace

StoredFlag BuildYourOwnManager::WobbinUnlockedKey(int slot, int position) { return {EntryKey(slot, position, "Unlocked")}; }
StoredInt BuildYourOwnManager::WobbinAdViewedKey(int slot, int position, int absent) {
  return {EntryKey(slot, position, "AdViewed"), absent};
}
StoredFlag BuildYourOwnManager::WobbinSelectedKey(int slot, int position) { return {EntryKey(slot, position, "Selected")}; }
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
  engine::ClaimInstance(Instance, this);
}

void BuildYourOwnManager::Start() {
  LoadOnce();
  allWobbins.clear();
  for (const BuildMenu& menu : buildMenus)
    if (!menu.hidden) allWobbins.insert(allWobbins.end(), menu.menuList.begin(), menu.menuList.end());
  CheckAllPricedWobbinsUnlocked();
}

void BuildYourOwnManager::OnDestroy() { engine::ReleaseInstance(Instance, this); }

void BuildYourOwnManager::VisitReferences(engine::ReferenceMap& map) {
  for (Fruit*& f : selectedWobbinsPrefabs) map(f);
  map(customParent);
  map(progressionImages);
  map(coinsObjexts);
}

void BuildYourOwnManager::LoadOnce() {
  if (loaded) return;
  ResetBuildYourOwn();
  JapanMethod();
  LoadWobbinsData();
}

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
  allWobbins = allWobbinsStable;

  for (size_t m = 0; m < buildMenus.size(); ++m) {
    int slot = static_cast<int>(m);
    for (size_t j = 0; j < buildMenus[m].menuList.size(); ++j) {
      WobbinsData& entry = *buildMenus[m].menuList[j];
      int position = static_cast<int>(j);
      entry.isUnlocked = WobbinUnlockedKey(slot, position).Get();
      entry.adViewed = WobbinAdViewedKey(slot, position, entry.adViewed).Get();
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
    WobbinsData& entry = *allWobbinsStable[static_cast<size_t>(index)];
    entry.notAvail = false;
    entry.image = PictureOf(entry);
    TakeChoice(m, entry);
  }
  loaded = true;
}

void BuildYourOwnManager::TakeChoice(size_t slot, WobbinsData& entry) {
  BuildMenu& menu = buildMenus[slot];
  menu.wobbinPrefabs = entry.prefap ? entry.prefap->GetComponent<Fruit>() : nullptr;
  menu.brainRotSound = entry.brainRotSound;
  if (slot < progressionImages.size() && progressionImages[slot]) progressionImages[slot]->sprite = entry.image;
}

void BuildYourOwnManager::SaveWobbinsData() {
  for (size_t m = 0; m < buildMenus.size(); ++m) {
    int slot = static_cast<int>(m);
    const BuildMenu& menu = buildMenus[m];
    for (size_t j = 0; j < menu.menuList.size(); ++j) {
      int position = static_cast<int>(j);
      WobbinUnlockedKey(slot, position).Set(menu.menuList[j]->isUnlocked);
      WobbinSelectedKey(slot, position).Set(false);
      WobbinAdViewedKey(slot, position).Set(menu.menuList[j]->adViewed);
    }
    int index = -1;
    if (menu.wobbinPrefabs) {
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

bool BuildYourOwnManager::HasCompleteSet() const {
  return std::none_of(selectedWobbinsPrefabs.begin(), selectedWobbinsPrefabs.end(), [](Fruit* f) { return f == nullptr; });
}

void BuildYourOwnManager::AllMenusComplete() {
  LoadOnce();
  allMenuComplete = true;
  if (customParent)
    for (int i = 0; i < customParent->childCount(); ++i) engine::Destroy(customParent->child(i));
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
      int steps = static_cast<int>(selectedFruitType[m]) - static_cast<int>(fruit->fruitType);
      float k = std::pow(kGrowthPerSize, static_cast<float>(steps));
      // The root's own scale is the piece's grow-in animation; its parts carry its size.
      for (int i = 0; i < copy->childCount(); ++i) copy->child(i)->transform().localScale *= k;
      fruit->fruitType = selectedFruitType[m];
      selectedWobbinsPrefabs[m] = fruit;
    }
  }
  std::fill(customSounds.begin(), customSounds.end(), nullptr);
  for (size_t m = 0; m < buildMenus.size(); ++m)
    if (buildMenus[m].brainRotSound) customSounds[m] = buildMenus[m].brainRotSound;
}

void BuildYourOwnManager::CheckAllPricedWobbinsUnlocked() {
  if (!CollectablesManager::Instance) return;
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

}  // namespace game
