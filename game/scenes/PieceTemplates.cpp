#include "game/scenes/PieceTemplates.h"

#include <cmath>

#include "engine/physics/CircleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "game/field/CollisionForwarder.h"
#include "game/field/Fruit.h"
#include "game/scenes/PieceArt.h"

namespace game {

namespace {
constexpr int kBodyOrder = 10;

engine::GameObject* AddSpriteChild(engine::GameObject& parent, const std::string& name,
                                   std::shared_ptr<engine::Sprite> sprite, engine::Vec3 localPosition, int order) {
  engine::GameObject* child = parent.CreateChild(name);
  child->layer = parent.layer;
  child->transform().localPosition = localPosition;
  auto* renderer = child->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = std::move(sprite);
  renderer->sortingOrder = order;
  return child;
}

void AddLimb(engine::GameObject& root, engine::Rigidbody* rootBody, const GameContent& content, engine::Color color,
             float radius, float side, const std::string& name) {
  const RagdollContent& rag = content.ragdoll;
  float angle = glm::radians(rag.limbAngle) * side;
  engine::Vec2 direction(std::sin(angle), std::cos(angle));
  float limbRadius = rag.partRadius * radius;
  engine::GameObject* limb = root.CreateChild(name);
  limb->layer = root.layer;
  limb->transform().localPosition = engine::Vec3(direction * (rag.partOffset * radius), 0.0f);
  auto* body = limb->AddComponent<engine::Rigidbody>();
  body->drag = content.body.linearDamping;
  body->angularDrag = content.body.angularDamping;
  auto* collider = limb->AddComponent<engine::CircleCollider>();
  collider->radius = limbRadius;
  collider->density = rag.partDensity;
  collider->friction = content.body.friction;
  collider->bounciness = content.body.restitution;
  auto* hinge = limb->AddComponent<engine::HingeJoint>();
  hinge->connectedBody = rootBody;
  // The pivot sits where the limb meets the body.
  hinge->anchor = engine::Vec3(-direction * limbRadius * 0.5f, 0.0f);
  limb->AddComponent<CollisionForwarder>();
  auto* renderer = limb->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = DiscSprite(name, engine::Lerp(color, engine::Color::Black(), 0.2f), 2 * limbRadius);
  renderer->sortingOrder = kBodyOrder - 1;
}
}  // namespace

std::unique_ptr<engine::GameObject> BuildPieceTemplate(const GameContent& content, const PieceSetContent& set,
                                                       FruitType size) {
  const PieceBodyContent& b = content.body;
  float radius = b.Radius(size);
  float diameter = 2 * radius;
  engine::Color color = set.palette[static_cast<size_t>(size)];
  std::string name = set.name + "_" + ToString(size);

  auto root = engine::MakeTemplate(name);
  root->layer = engine::LayerMask::NameToLayer("Pieces");
  auto* body = root->AddComponent<engine::Rigidbody>();
  body->drag = b.linearDamping;
  body->angularDrag = b.angularDamping;
  auto* collider = root->AddComponent<engine::CircleCollider>();
  collider->radius = radius;
  collider->density = b.density;
  collider->friction = b.friction;
  collider->bounciness = b.restitution;
  auto* renderer = root->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = PieceBodySprite(name, color, set.is3D, set.eyes, diameter);
  renderer->sortingOrder = kBodyOrder;

  engine::GameObject* bounds = root->CreateChild("bounds");
  bounds->transform().localScale = engine::Vec3(diameter, diameter, 1.0f);

  engine::Vec3 eyes(0.0f, kEyeHeight * radius, 0.0f);
  if (set.is3D) {
    engine::GameObject* open = root->CreateChild("Eye");
    open->layer = root->layer;
    AddSpriteChild(*open, "Eye_Open", EyesSprite(name + "_open", color, set.eyes, EyeLook::Open, false, diameter), eyes,
                   kBodyOrder + 1);
    AddSpriteChild(*open, "Eye_Blink", EyesSprite(name + "_blink", color, set.eyes, EyeLook::Blink, false, diameter),
                   eyes, kBodyOrder + 1);
    AddSpriteChild(*root, "Eye_Close", EyesSprite(name + "_close", color, set.eyes, EyeLook::Dizzy, false, diameter),
                   eyes, kBodyOrder + 1);
    AddLimb(*root, body, content, color, radius, -1, "LimbL");
    AddLimb(*root, body, content, color, radius, 1, "LimbR");
  } else {
    AddSpriteChild(*root, "ochi", EyesSprite(name + "_ochi", color, set.eyes, EyeLook::Dizzy, true, diameter), eyes,
                   kBodyOrder + 1);
  }

  auto* fruit = root->AddComponent<Fruit>();
  fruit->spriteRenderer = renderer;
  fruit->fruitType = size;
  fruit->is3D = set.is3D;
  fruit->eyesInverse = set.eyesInverse;
  return root;
}

PieceCatalogue::PieceCatalogue(const GameContent& content) {
  for (const PieceSetContent& set : content.sets) {
    std::vector<Fruit*>& fruits = sets_[set.name];
    for (int size = 0; size < kFruitTypeCount; ++size) {
      templates_.push_back(BuildPieceTemplate(content, set, static_cast<FruitType>(size)));
      fruits.push_back(templates_.back()->GetComponent<Fruit>());
    }
  }
}

const std::vector<Fruit*>& PieceCatalogue::Set(const std::string& name) const { return sets_.at(name); }

}  // namespace game
