#pragma once
// The game scene's sound effects, generated once at start: merge pops, the drop, the coins, and
// one voice line per piece set that says each size, longer and lower as the pieces grow.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/GameTypes.h"

namespace engine {
class AudioClip;
}

namespace game {

struct EffectClips {
  std::vector<std::shared_ptr<const engine::AudioClip>> merges;
  std::shared_ptr<const engine::AudioClip> drop;
  std::shared_ptr<const engine::AudioClip> coin;
  std::shared_ptr<const engine::AudioClip> coins;
  // Per piece set, one clip per size.
  std::map<std::string, std::vector<std::shared_ptr<const engine::AudioClip>>> voices;
};

// Voice lines are made only for the sets named.
EffectClips MakeEffectClips(const std::vector<std::string>& voicedSets);

// "<set>_<size>", e.g. "gems_Zece".
std::string VoiceClipName(const std::string& set, FruitType type);

}  // namespace game
