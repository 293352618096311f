#pragma once
// Blends the build world's background gradient to an area's sky as the area comes into the
// scene, and tints the fade image at the foot of the screen with the same bottom colour.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
class Material;
}  // namespace engine

namespace game {

class ChangeMaterialColors : public engine::Behaviour<ChangeMaterialColors> {
 public:
  std::string objectName = "BgColor";
  engine::Color targetTopColor{1, 0, 0, 1};
  engine::Color targetBottomColor{0, 0, 1, 1};
  float duration = 0.3f;
  engine::Image* fade = nullptr;
  std::shared_ptr<engine::Material> targetMaterial;

  void Start() override;

 private:
  engine::Routine Blend();
};

}  // namespace game
