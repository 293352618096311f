/*
 * Collects the synth's effects into one struct and adds voice lines keyed by set name.
 */
#include "game/sound/EffectClips.h"

#include "game/sound/Synth.h"

namespace game {

EffectClips MakeEffectClips(const std::vector<std::string>& voicedSets) {
  EffectClips clips;
  clips.merges = synth::Merges();
  clips.drop = synth::Drop();
  clips.coin = synth::Coin();
  clips.coins = synth::Coins();
  clips.click = synth::Click();
  clips.shake = synth::Shake();
  clips.hammer = synth::Hammer();
  clips.lost = synth::Lost();
  clips.revived = synth::Revived();
  clips.newBest = synth::NewBest();
  clips.reward = synth::Reward();
  // A repeated name is skipped: for "a", "b", "a" the third pass finds "a" already there. An empty
  // list leaves voices empty.
  for (const std::string& set : voicedSets)
    if (!clips.voices.contains(set)) clips.voices[set] = synth::Voices(set);
  return clips;
}

}  // namespace game
