#pragma once
// The player's own piece set for the custom mode. Every size has a slot; the player picks one
// character of the catalogue per slot, and the builder turns each choice into a copy of the
// character's template grown or shrunk to that slot's size. The thirteen copies are the set the
// field plays in the custom mode; the characters' voice clips are that mode's merge sounds.
//
// The custom panel shows one button per slot; a slot's button opens the picker, a grid of the
// whole catalogue, where a tap on a character refuses it (locked behind a mode or a boss, too few
// coins), buys it, asks for rewarded advertisements, or chooses it. A short tutorial of pointing
// hands leads a first-time player from the first slot to the play button.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/core/GameTypes.h"
#include "game/core/StoredKey.h"

namespace engine {
class AudioClip;
class Button;
class CanvasGroup;
class GridLayoutGroup;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class Fruit;
class VirtualizedGrid;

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
    // The slot's button on the custom panel, whose child "Image" shows the choice; may be absent.
    engine::Button* button = nullptr;
    // The chosen entry's template and voice; none while nothing is chosen.
    const Fruit* wobbinPrefabs = nullptr;
    ClipPtr brainRotSound;
  };
  struct BuildMenuJp {
    std::vector<WobbinPtr> menuList;
  };

  // The cell of the picker that waits for an advertisement's reward.
  struct WobbinFromAd {
    WobbinPtr wobbin;
    engine::GameObject* selectedObj = nullptr;
    engine::GameObject* grey = nullptr;
    int index = -1;
    engine::Image* bgObj = nullptr;
  };

  static inline BuildYourOwnManager* Instance = nullptr;
  // The custom panel is to open (true) or to give way to the main menu (false).
  static inline engine::Event<bool> onOpenCloseCustomMenu{"BuildYourOwnManager.onOpenCloseCustomMenu"};
  // The custom set has been built again: whoever holds its pieces takes the new ones.
  static inline engine::Event<> onCustomSetBuilt{"BuildYourOwnManager.onCustomSetBuilt"};
  // The tutorial's step, 0 to 3.
  static inline const StoredInt tutCustomKey{"TutCustom", 0};
  static constexpr int kLastTutorialStep = 3;
  // Above this many shakes the coin and puzzle rewards of merges stop.
  static constexpr int kShakesForNoRewards = 5000;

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

  // The custom panel and the picker, configured in the scene.
  engine::GameObject* selectMenu = nullptr;
  engine::CanvasGroup* canvasSelectMenu = nullptr;  // the picker's, taken at start
  engine::GridLayoutGroup* gridButtonsSelectMenu = nullptr;
  // The area the cells lie in; configured one row high, it grows to the catalogue's rows.
  engine::RectTransform* scrollArea = nullptr;
  engine::Vec2 initScrollSize{0.0f};
  VirtualizedGrid* virtualizedGrid = nullptr;
  // The floating message: an object with a text on it, copied for every message.
  const engine::GameObject* textNotAvailable = nullptr;
  engine::Text* progresionNumber = nullptr;
  SpritePtr spriteUnselected;
  SpritePtr spriteSelected;
  engine::Button* playModeButton = nullptr;
  // The strip of the set's thirteen pictures, shown on the panel while it is open.
  engine::GameObject* progressionImage = nullptr;
  engine::GameObject* originalParentProgression = nullptr;
  engine::GameObject* newParentProgression = nullptr;
  engine::GameObject* tutorialHand = nullptr;
  engine::GameObject* tutorialHand2 = nullptr;
  engine::GameObject* tutorialHandPlay = nullptr;
  // Hidden for a player with more than kShakesForNoRewards shakes.
  std::vector<engine::GameObject*> buttons;
  int currentMenuIndex = -1;
  int rowCount = 0;
  int coins = 0;
  bool customModeOpened = false;
  int tutCustom = 0;
  bool rewardedAd = false;
  bool rewardedReceived = false;
  WobbinFromAd wobbinFromAd;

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

  // The panel and the picker.
  void EnterCustomMode();
  void ExitCustomMenu();
  void ExitCustomMenuFromModes();
  void ToggleSelectMenu(int slot);
  void ExitSelectMenu();
  // A tap on a catalogue cell, for slot `targetMenuIndex`.
  void ClickedOnAnyButton(const WobbinPtr& wobbin, engine::GameObject* selectedObj, engine::GameObject* grey,
                          int targetMenuIndex, engine::Image* bg);
  void SpawnMessage(const std::string& textToDispay);
  int CalculateRowCount(int count) const;
  void BuildAllWobbinsMenu();

  // Rewarded advertisements asked for by a tap on a cell.
  void RewardedAdCallback();
  void RewardedFailedAdCallback();
  void RewardNotReceived();
  void RewardAdClosed();

 private:
  static std::array<FruitType, kFruitTypeCount> AllFruitTypes();
  // The start of the storage: the one-time reset, the Japanese lists, then the stored data.
  void LoadOnce();
  // Slot `slot` shows and holds `entry` as its choice.
  void TakeChoice(size_t slot, WobbinsData& entry);
  void SetTutorial(int step);
  void ShowPlayButton(bool shown);
  // The strip goes onto the panel (true) or back to its place outside (false).
  void MoveProgression(bool ontoPanel);
  void DropPendingAd();

  // The picker's fade in or out.
  std::optional<engine::Tween> pickerFade_;
  std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
