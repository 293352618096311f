/*
 * Finds the text by its object's name at start and writes the string once; a missing object or
 * text is passed over.
 */
#include "game/world/NameOfComingSoon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

namespace game {

void NameOfComingSoon::Start() {
  engine::GameObject* name = engine::FindObject("NameOfArea");
  if (auto* text = name ? name->GetComponent<engine::Text>() : nullptr) text->text = areaLocalizedString;
}

}  // namespace game
