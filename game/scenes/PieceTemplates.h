#pragma once
// The piece templates of the sets in the content: one template per size, built the first time
// their set is asked for and kept for as long as the game runs (templates live outside every
// scene). A run builds only the sets it plays.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/art/ArtCache.h"
#include "game/content/GameContent.h"

namespace game {

class Fruit;

class PieceCatalogue {
 public:
  // The pictures and meshes of the pieces are kept in `art`; both outlive the catalogue.
  PieceCatalogue(const GameContent& content, art::ArtCache& art) : content_(content), art_(art) {}
  PieceCatalogue(const PieceCatalogue&) = delete;
  PieceCatalogue& operator=(const PieceCatalogue&) = delete;

  // The set's templates, size 0 first, all thirteen sizes. Throws std::out_of_range for a set
  // the content does not have.
  const std::vector<Fruit*>& Set(const std::string& name) const;

 private:
  const GameContent& content_;
  art::ArtCache& art_;
  // Filled on demand by Set, which the holders of the catalogue see as reading it.
  mutable std::vector<std::unique_ptr<engine::GameObject>> templates_;
  mutable std::map<std::string, std::vector<Fruit*>> sets_;
};

// One piece template: body, collider, picture, "bounds" child, eyes, and for 3D pieces two
// hinged limbs.
std::unique_ptr<engine::GameObject> BuildPieceTemplate(const GameContent& content, art::ArtCache& art,
                                                       const PieceSetContent& set, FruitType size);

// A custom character drawn like a flat piece of `set` at `size`: its picture, eyes and collider on
// the child "Body", the rigidbody and Fruit on the root, and the "bounds" child.
std::unique_ptr<engine::GameObject> BuildCharacterTemplate(const GameContent& content, art::ArtCache& art,
                                                           const PieceSetContent& set, FruitType size,
                                                           const std::string& name);

}  // namespace game
