#pragma once
// The game scene's sound effects, described once at start and rendered when first played: merge
// pops, the drop, the coins, the click, the match's moments, and the voice line of every piece set
// that a mode says its sizes with.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}

namespace game {

struct EffectClips {
  std::vector<std::shared_ptr<const engine::AudioClip>> merges;
  std::shared_ptr<const engine::AudioClip> drop;
  std::shared_ptr<const engine::AudioClip> coin;
  std::shared_ptr<const engine::AudioClip> coins;
  std::shared_ptr<const engine::AudioClip> click;
  std::shared_ptr<const engine::AudioClip> shake;
  std::shared_ptr<const engine::AudioClip> hammer;
  std::shared_ptr<const engine::AudioClip> lost;
  std::shared_ptr<const engine::AudioClip> revived;
  std::shared_ptr<const engine::AudioClip> newBest;
  std::shared_ptr<const engine::AudioClip> reward;
  // Per piece set, one clip per size.
  std::map<std::string, std::vector<std::shared_ptr<const engine::AudioClip>>> voices;
};

// Voice lines are made only for the sets named, once each.
EffectClips MakeEffectClips(const std::vector<std::string>& voicedSets);

}  // namespace game
