#pragma once
// The game's sounds, synthesised instead of loaded: the drop, merge pops, coins, a voice line
// per size of a piece set (a sung syllable that gets lower and longer as the pieces grow), and a
// background music loop that repeats without a seam. A clip is described at start, with its
// length, and its samples are rendered the first time they are asked for (a run that plays no
// sound renders none). The same seed of content always gives the same samples.
#include <memory>
#include <string>
#include <vector>

#include "game/core/GameTypes.h"

namespace engine {
class AudioClip;
}

namespace game::synth {

using Clip = std::shared_ptr<const engine::AudioClip>;

inline constexpr int kSampleRate = 22050;

Clip Drop();
// A few pops of different pitch; the sound effects pick one at random per merge.
std::vector<Clip> Merges();
Clip Coin();
// The tick of a button pressed.
Clip Click();
// A shower of coins (the coin reward).
Clip Coins();
// The match's moments: the container rattling for a shake, the hammer swung up, the loss, the
// revive, a new best score, and the reward of an ad.
Clip Shake();
Clip Hammer();
Clip Lost();
Clip Revived();
Clip NewBest();
Clip Reward();
// One clip per size, smallest first, named "<set>_<size>"; each set has its own voice.
std::vector<Clip> Voices(const std::string& set);
// One character's voice: the syllable of `size` in the character's own register and vowels,
// `semitones` higher or lower, named after the character.
Clip Voice(const std::string& character, FruitType size, float semitones);
// The build world: a soft loop of sparkles while points are spent on a reveal, a chime when an
// object is revealed, and a little fanfare when an area is complete.
Clip SpendLoop();
Clip ObjectRevealed();
Clip AreaComplete();

}  // namespace game::synth
