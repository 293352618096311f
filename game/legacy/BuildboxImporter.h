#pragma once
// Carries the earlier edition's progress over at the first start on a device: its boosters, the
// passed and boss flags of its modes and its global best score overwrite this game's keys, once.
#include "engine/core/Component.h"
#include "game/core/StoredKey.h"

namespace game {

class BuildboxImporter : public engine::Behaviour<BuildboxImporter> {
 public:
  // The import has been started on this device; set before it runs, so a failed one is never
  // retried.
  static inline const StoredFlag firstTimeKey{"firstTimeKey"};

  void Start() override;

 private:
  void Import();
};

}  // namespace game
