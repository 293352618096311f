#include "game/scenes/CustomScene.h"

#include "game/custom/BuildYourOwnManager.h"
#include "game/custom/BuildYourOwnManager1.h"
#include "game/field/Fruit.h"
#include "game/scenes/PieceTemplates.h"

namespace game {

CustomAssets::CustomAssets(CustomContent loaded, const GameAssets& game) : content(std::move(loaded)) {
  for (const CustomSlotContent& slot : content.slots) {
    auto& slotTemplates = templates.emplace_back();
    auto& slotVoices = voices.emplace_back();
    for (const CustomCharacterContent& c : slot.characters) {
      // The content reader has checked that the set exists and is flat.
      slotTemplates.push_back(BuildCharacterTemplate(game.content, game.art, *game.content.FindSet(c.set), c.size, c.name));
      slotVoices.push_back(synth::Voice(c.name, c.size, c.voicePitch));
    }
  }
}

namespace {

// The simple builder offers each slot its own characters as they are drawn.
void FillSimpleBuilder(BuildYourOwnManager1& builder, const CustomAssets& assets) {
  builder.buildMenus.clear();
  for (size_t m = 0; m < assets.content.slots.size(); ++m) {
    BuildYourOwnManager1::BuildMenu menu;
    for (size_t j = 0; j < assets.content.slots[m].characters.size(); ++j) {
      BuildYourOwnManager1::WobbinsData entry;
      entry.prefap = assets.templates[m][j].get();
      const Fruit* fruit = entry.prefap->GetComponent<Fruit>();
      entry.image = fruit ? fruit->GetSprite() : nullptr;
      entry.price = assets.content.slots[m].characters[j].price;
      entry.brainRotSound = assets.voices[m][j];
      menu.menuList.push_back(std::move(entry));
    }
    builder.buildMenus.push_back(std::move(menu));
  }
}

}  // namespace

void BuildCustomSet(engine::Scene& scene, const GameField& field, const CustomAssets& assets) {
  if (field.simpleBuilder) return FillSimpleBuilder(*field.simpleBuilder, assets);
  BuildYourOwnManager& builder = *field.builder;
  // Inactive, so the copies stay out of play until the field takes them as templates.
  engine::GameObject* parent = scene.CreateObject("CustomParent");
  parent->SetActive(false);
  builder.customParent = parent;
  builder.buildMenus.clear();
  for (size_t m = 0; m < assets.content.slots.size(); ++m) {
    const CustomSlotContent& slot = assets.content.slots[m];
    BuildYourOwnManager::BuildMenu menu;
    menu.hidden = slot.hidden;
    for (size_t j = 0; j < slot.characters.size(); ++j) {
      const CustomCharacterContent& c = slot.characters[j];
      // Entries are made per scene: unlocks and choices are read into them at start.
      auto entry = std::make_shared<BuildYourOwnManager::WobbinsData>();
      entry->prefap = assets.templates[m][j].get();
      entry->brainRotSound = assets.voices[m][j];
      entry->price = c.price;
      entry->adCount = c.adCount;
      entry->secret = c.secret;
      entry->boss = c.boss;
      entry->notAvailableText = c.notAvailableText;
      menu.menuList.push_back(std::move(entry));
    }
    builder.buildMenus.push_back(std::move(menu));
  }
}

}  // namespace game
