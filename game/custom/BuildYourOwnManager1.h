#pragma once
// The simple builder of the player's own set: each size slot offers only its own characters,
// bought with coins, and the choice is stored per character under the same keys the full
// builder uses, so a scene holds one builder or the other, never both. The set it builds is the
// chosen templates as they are; it has a panel of its own, and its picker recreates its cells
// every time it opens.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class AudioClip;
class Button;
class CanvasGroup;
class GridLayoutGroup;
class Image;
class RectTransform;
class Sprite;
}  // namespace engine

namespace game {

class Fruit;

class BuildYourOwnManager1 : public engine::Behaviour<BuildYourOwnManager1> {
 public:
  using ClipPtr = std::shared_ptr<const engine::AudioClip>;

  struct WobbinsData {
    std::shared_ptr<engine::Sprite> image;
    // A piece template with a Fruit, outside every scene.
    const engine::GameObject* prefap = nullptr;
    int price = 0;  // coins; 0 or less: free
    bool isUnlocked = false;
    bool selected = false;
    ClipPtr brainRotSound;
  };
  struct BuildMenu {
    std::vector<WobbinsData> menuList;
    // The slot's button; its "Image" child shows the choice.
    engine::Button* button = nullptr;
    const Fruit* wobbinPrefabs = nullptr;
    ClipPtr brainRotSound;
  };

  static inline BuildYourOwnManager1* Instance = nullptr;

  std::vector<BuildMenu> buildMenus;
  engine::GameObject* selectMenu = nullptr;
  engine::CanvasGroup* canvasSelectMenu = nullptr;
  // A picker cell with the children "Selected", "Image" and "Price".
  const engine::GameObject* selectMenuButtonPrefab = nullptr;
  engine::GridLayoutGroup* gridButtonsSelectMenu = nullptr;
  engine::RectTransform* scrollArea = nullptr;
  engine::Vec2 initScrollSize{0.0f};
  engine::GameObject* customModeMenu = nullptr;
  engine::CanvasGroup* canvasCustomModeMenu = nullptr;
  engine::Button* playModeButton = nullptr;
  // One per slot: the strip that shows the set.
  std::vector<engine::Image*> progressionImages;

  int coins = 0;
  int rowCount = 0;
  bool isComplete = false;
  bool isCustom = false;
  bool customModeOpened = false;
  // One place per slot.
  std::vector<const Fruit*> selectedWobbinsPrefabs;
  std::vector<ClipPtr> customSounds;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void VisitReferences(engine::ReferenceMap& map) override;

  void EnterCustomMode();
  void ExitCustomMenu();
  void ExitCustomMenuFromModes();
  void ExitSelectMenu();
  void ToggleSelectMenu(int slot);

  void LoadWobbinsData();
  void SaveWobbinsData();
  bool CheckAllMenusHaveSelection() const;
  // A tap on the picker's cell of entry `wobbin` of slot `selectedMenu`: buys it if it is locked
  // and the coins suffice, then makes it the slot's choice.
  void ClickedOnButton(int selectedMenu, int wobbin, engine::GameObject* selectedObj, engine::GameObject* price);
  void AllMenusComplete();
  // Rows of the picker's grid for `count` cells: the column count rounds up; 0 without a grid.
  int CalculateRowCount(int count) const;

 private:
  // The slot shows the entry as its choice on its button and in the strip.
  void ShowChoice(size_t slot, const WobbinsData& entry);
  void FadeOut(engine::CanvasGroup* group, engine::GameObject* panel);
};

}  // namespace game
