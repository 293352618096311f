#pragma once
// The player's own piece set for the custom mode. Every size has a slot; the player picks one
// character of the catalogue per slot, and the builder turns each choice into a copy of the
// character's template grown or shrunk to that slot's size. The thirteen copies are the set the
// field plays in the custom mode; the characters' voice clips are that mode's merge sounds.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/GameTypes.h"
#include "game/core/StoredKey.h"

namespace engine {
class AudioClip;
class Image;
class Sprite;
}  // namespace engine

namespace game {

class Fruit;

class BuildYourOwnManager : public engine::Behaviour<BuildYourOwnManager> {
 public:
  using ClipPtr = std::shared_ptr<const engine::AudioClip>;
  using SpritePtr = std::shared_ptr<engine::Sprite>;

  // One character of the catalogue.
  struct WobbinsData {
    // The character's piece template (outside every scene), made for one size.
    const engine::GameObject* prefap = nullptr;
    SpritePtr image;
    ClipPtr brainRotSound;
    int price = 0;  // coins; 0 or less: no coin price
    bool isUnlocked = false;
    bool selected = false;  // the choice of the slot whose picker is open
    int adCount = 0;  // rewarded ads needed; 0 or less: none
    int adViewed = 0;
    int secret = 0;  // above 0: only once this mode has been passed
    int boss = 0;  // above 0: only once this mode's boss has been reached
    std::string notAvailableText;
    bool notAvail = false;
  };
  // Entries are shared: the Japanese lists may stand in for the lists of several slots, and the
  // stored choices find an entry by its place in allWobbinsStable.
  using WobbinPtr = std::shared_ptr<WobbinsData>;

  // One size slot.
  struct BuildMenu {
    bool hidden = false;  // its entries stay out of the picker's catalogue
    int jp = 0;  // above 0: in the Japanese variant the list is buildMenusJp[jp - 1]'s
    std::vector<WobbinPtr> menuList;
    // The chosen entry's template and voice; none while nothing is chosen.
    const Fruit* wobbinPrefabs = nullptr;
    ClipPtr brainRotSound;
  };
  struct BuildMenuJp {
    std::vector<WobbinPtr> menuList;
  };

  static inline BuildYourOwnManager* Instance = nullptr;

  // The one-time removal of the choices of the earlier storage scheme has been done.
  static inline const StoredFlag eraseDataKey{"EraseDataKey"};
  static StoredFlag WobbinUnlockedKey(int slot, int position);
  // Reads as `absent`, the entry's configured count, while the key is missing.
  static StoredInt WobbinAdViewedKey(int slot, int position, int absent = 0);
  // The per-entry choice of the earlier scheme: read only as a fallback, written 0.
  static StoredFlag WobbinSelectedKey(int slot, int position);
  // The place in allWobbinsStable of the slot's choice; -1 for none.
  static StoredInt SelectedWobbinIndexKey(int slot);

  // Configured: one slot per size, in size order (at most kFruitTypeCount).
  std::vector<BuildMenu> buildMenus;
  std::vector<BuildMenuJp> buildMenusJp;
  // Every slot's entries, slot by slot: the index space of the stored choices.
  std::vector<WobbinPtr> allWobbinsStable;
  // The picker's catalogue: the entries of the slots that are not hidden.
  std::vector<WobbinPtr> allWobbins;
  std::array<FruitType, kFruitTypeCount> selectedFruitType = AllFruitTypes();
  // The custom set: per size the grown copy of the chosen template, none where nothing is chosen.
  std::array<Fruit*, kFruitTypeCount> selectedWobbinsPrefabs{};
  // Per size the chosen character's voice clip.
  std::vector<ClipPtr> customSounds = std::vector<ClipPtr>(kFruitTypeCount);
  // An inactive container that holds the copies, so they stay out of play.
  engine::GameObject* customParent = nullptr;
  // One per size: the strip that shows the set.
  std::vector<engine::Image*> progressionImages;
  // Hidden once the lifetime coins reach the catalogue's total price.
  std::vector<engine::GameObject*> coinsObjexts;
  bool loaded = false;
  bool allMenuComplete = false;
  bool isComplete = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  void ResetBuildYourOwn();
  void JapanMethod();
  void LoadWobbinsData();
  void SaveWobbinsData();
  // Every slot has a choice.
  bool CheckAllMenusHaveSelection() const;
  // Builds the custom set from the choices.
  void AllMenusComplete();
  void CheckAllPricedWobbinsUnlocked();
  void OnAllPricedWobbinsUnlocked();
  // Slot `slot` takes entry `entry` of allWobbinsStable, as a choice in the picker does (unlock
  // rules aside), is stored, and completes the set when it was the last slot without a choice.
  void ChooseWobbin(int slot, int entry);
  // Every size has its copy.
  bool HasCompleteSet() const;

 private:
  static std::array<FruitType, kFruitTypeCount> AllFruitTypes();
  // The start of the storage: the one-time reset, the Japanese lists, then the stored data.
  void LoadOnce();
  // Slot `slot` shows and holds `entry` as its choice.
  void TakeChoice(size_t slot, WobbinsData& entry);
};

}  // namespace game
