#pragma once
// The pictures of a mode's progress: a medal in the colours of the mode's piece set that gains a star when the mode is
// passed and a crown and a second star when its boss is reached.
#include <memory>

#include "engine/render/Sprite.h"
#include "game/art/ArtCache.h"
#include "game/content/GameContent.h"

namespace game::art {

enum class Progress { Plain, Passed, Boss };

// Painted on first draw and kept in `art`, so scene loads share them.
std::shared_ptr<engine::Sprite> ProgressionSprite(ArtCache& art, const PieceSetContent& set, Progress progress);

}  // namespace game::art
