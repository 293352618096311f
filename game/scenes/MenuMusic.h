#pragma once
// The background music: a short, soft loop made from a few notes when it first plays, so no
// sound file is needed.
#include <memory>

namespace engine {
class AudioClip;
}

namespace game {

std::shared_ptr<const engine::AudioClip> MakeMenuMusic();

}  // namespace game
