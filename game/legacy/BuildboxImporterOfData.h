#pragma once
// The diagnostic edition of the earlier edition's import: it runs at every start, begins in mode
// 7, and shows what it imported on screen.
#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace game {

class BuildboxImporterOfData : public engine::Behaviour<BuildboxImporterOfData> {
 public:
  engine::Text* infoText = nullptr;

  void Start() override;
  void VisitReferences(engine::ReferenceMap& map) override;

 private:
  void Import();
};

}  // namespace game
