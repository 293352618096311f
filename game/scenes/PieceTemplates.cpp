#include "game/scenes/PieceTemplates.h"

#include <cmath>
#include <stdexcept>

#include "engine/physics/CircleCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/art/PieceArt.h"
#include "game/field/CollisionForwarder.h"
#include "game/field/Fruit.h"

namespace game {

namespace {
constexpr int kBodyOrder = 10;

engine::GameObject* AddSpriteChild(engine::GameObject& parent, const std::string& name,
                                   std::shared_ptr<engine::Sprite> sprite, engine::Vec3 localPosition, int order) {
  engine::GameObject* child = parent.CreateChild(name);
  child->layer = parent.layer;
  child->transform().SetLocalPosition(localPosition);
  auto* renderer = child->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = std::move(sprite);
  renderer->sortingOrder = order;
  return child;
}

// The piece's second pair of eyes, worn in place of the open ones once a match is lost: crossed
// out. A set whose eyes are the other way round wears that pair all through play and opens its
// eyes at the loss, so its second pair is shut rather than crossed out.
art::Eyes SecondEyes(const PieceSetContent& set) { return set.eyesInverse ? art::Eyes::Blink : art::Eyes::Dizzy; }

// A ball of `diameter` on its own child, so the collider on `parent` keeps its size.
void AddBall(art::ArtCache& art, engine::GameObject& parent, float diameter, std::shared_ptr<engine::Material> material,
             engine::Vec3 offset = engine::Vec3(0.0f)) {
  engine::GameObject* model = parent.CreateChild("Model");
  model->layer = parent.layer;
  model->transform().SetLocalPosition(offset);
  model->transform().SetLocalScale(engine::Vec3(diameter));
  auto* renderer = model->AddComponent<engine::MeshRenderer>();
  // Rounder balls for the big pieces; small ones and limbs do with fewer triangles.
  auto sphere = [&art](int segments, int rings) {
    return art.Get<engine::Mesh>("sphere/" + std::to_string(segments) + "x" + std::to_string(rings),
                                 [=] { return engine::Mesh::Sphere(segments, rings); });
  };
  renderer->mesh = diameter > 1.2f ? sphere(32, 20) : diameter > 0.5f ? sphere(20, 12) : sphere(12, 8);
  renderer->SetSharedMaterial(std::move(material));
}

void AddLimb(engine::GameObject& root, engine::Rigidbody* rootBody, const GameContent& content, art::ArtCache& art,
             const PieceSetContent& set, FruitType size, float radius, float side, const std::string& name) {
  const RagdollContent& rag = content.ragdoll;
  float angle = glm::radians(rag.limbAngle) * side;
  engine::Vec2 direction(std::sin(angle), std::cos(angle));
  float limbRadius = rag.partRadius * radius;
  engine::GameObject* limb = root.CreateChild(name);
  limb->layer = root.layer;
  limb->transform().SetLocalPosition(engine::Vec3(direction * (rag.partOffset * radius), 0.0f));
  auto* body = limb->AddComponent<engine::Rigidbody>();
  body->SetDrag(content.body.linearDamping);
  body->SetAngularDrag(content.body.angularDamping);
  auto* collider = limb->AddComponent<engine::CircleCollider>();
  collider->SetRadius(limbRadius);
  collider->SetDensity(rag.partDensity);
  collider->SetFriction(content.body.friction);
  collider->SetBounciness(content.body.restitution);
  auto* hinge = limb->AddComponent<engine::HingeJoint>();
  hinge->connectedBody = rootBody;
  // The pivot sits where the limb meets the body.
  hinge->anchor = engine::Vec3(-direction * limbRadius * 0.5f, 0.0f);
  limb->AddComponent<CollisionForwarder>();
  // The limb's body sits inside the piece; its ball is drawn further out, where it shows as an ear.
  AddBall(art, *limb, 2 * limbRadius, art::LimbMaterial(set, size), engine::Vec3(direction * (0.3f * radius), 0.0f));
}
}  // namespace

std::unique_ptr<engine::GameObject> BuildPieceTemplate(const GameContent& content, art::ArtCache& art,
                                                       const PieceSetContent& set, FruitType size) {
  const PieceBodyContent& b = content.body;
  float radius = b.Radius(size);
  float diameter = 2 * radius;
  std::string name = set.name + "_" + ToString(size);

  auto root = engine::MakeTemplate(name);
  root->layer = engine::LayerMask::NameToLayer("Pieces");
  auto* body = root->AddComponent<engine::Rigidbody>();
  body->SetDrag(b.linearDamping);
  body->SetAngularDrag(b.angularDamping);
  auto* collider = root->AddComponent<engine::CircleCollider>();
  collider->SetRadius(radius);
  collider->SetDensity(b.density);
  collider->SetFriction(b.friction);
  collider->SetBounciness(b.restitution);
  // What the player sees of the body hangs on "Look", which the merge pop scales on its own.
  engine::GameObject* look = root->CreateChild("Look");
  look->layer = root->layer;
  // 3D pieces are balls; their picture stays on the root for the next-piece display.
  auto* renderer = (set.is3D ? root.get() : look)->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = art::PieceSprite(art, set, size, diameter);
  renderer->sortingOrder = kBodyOrder;
  if (set.is3D) {
    renderer->SetEnabled(false);
    AddBall(art, *look, diameter, art::PieceMaterial(art, set, size));
  }

  engine::GameObject* bounds = root->CreateChild("bounds");
  bounds->transform().SetLocalScale(engine::Vec3(diameter, diameter, 1.0f));

  if (set.is3D) {
    // The eyes sit just in front of the ball, facing the camera.
    engine::Vec3 eyes(0.0f, 0.0f, -1.02f * radius);
    engine::GameObject* open = look->CreateChild("Eye");
    open->layer = root->layer;
    AddSpriteChild(*open, "Eye_Open", art::EyesSprite(art, set, size, art::Eyes::Open, false, diameter), eyes, kBodyOrder + 1);
    AddSpriteChild(*open, "Eye_Blink", art::EyesSprite(art, set, size, art::Eyes::Blink, false, diameter), eyes, kBodyOrder + 1);
    AddSpriteChild(*look, "Eye_Close", art::EyesSprite(art, set, size, SecondEyes(set), false, diameter), eyes, kBodyOrder + 1);
    if (auto topper = art::TopperSprite(art, set, size, diameter))
      AddSpriteChild(*look, "Topper", std::move(topper), engine::Vec3(0.0f, 0.0f, -0.7f * radius), kBodyOrder + 1);
    AddLimb(*root, body, content, art, set, size, radius, -1, "LimbL");
    AddLimb(*root, body, content, art, set, size, radius, 1, "LimbR");
  } else {
    AddSpriteChild(*look, "ochi", art::EyesSprite(art, set, size, SecondEyes(set), true, diameter), engine::Vec3(0.0f),
                   kBodyOrder + 1);
  }

  auto* fruit = root->AddComponent<Fruit>();
  fruit->spriteRenderer = renderer;
  fruit->colour = set.palette[static_cast<size_t>(size)];
  fruit->fruitType = size;
  fruit->is3D = set.is3D;
  fruit->eyesInverse = set.eyesInverse;
  return root;
}

std::unique_ptr<engine::GameObject> BuildCharacterTemplate(const GameContent& content, art::ArtCache& art,
                                                           const PieceSetContent& set, FruitType size,
                                                           const std::string& name) {
  const PieceBodyContent& b = content.body;
  float radius = b.Radius(size);
  float diameter = 2 * radius;

  auto root = engine::MakeTemplate(name);
  root->layer = engine::LayerMask::NameToLayer("Pieces");
  auto* rigidbody = root->AddComponent<engine::Rigidbody>();
  rigidbody->SetDrag(b.linearDamping);
  rigidbody->SetAngularDrag(b.angularDamping);
  // The custom set grows a character by scaling the root's parts: the body carries what the
  // player sees and what collides, so both grow together.
  engine::GameObject* body = root->CreateChild("Body");
  body->layer = root->layer;
  auto* collider = body->AddComponent<engine::CircleCollider>();
  collider->SetRadius(radius);
  collider->SetDensity(b.density);
  collider->SetFriction(b.friction);
  collider->SetBounciness(b.restitution);
  engine::GameObject* look = body->CreateChild("Look");
  look->layer = root->layer;
  auto* renderer = look->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = art::PieceSprite(art, set, size, diameter);
  renderer->sortingOrder = kBodyOrder;
  AddSpriteChild(*look, "ochi", art::EyesSprite(art, set, size, SecondEyes(set), true, diameter), engine::Vec3(0.0f),
                 kBodyOrder + 1);

  engine::GameObject* bounds = root->CreateChild("bounds");
  bounds->transform().SetLocalScale(engine::Vec3(diameter, diameter, 1.0f));

  auto* fruit = root->AddComponent<Fruit>();
  fruit->spriteRenderer = renderer;
  fruit->colour = set.palette[static_cast<size_t>(size)];
  fruit->fruitType = size;
  fruit->eyesInverse = set.eyesInverse;
  return root;
}

const std::vector<Fruit*>& PieceCatalogue::Set(const std::string& name) const {
  if (auto built = sets_.find(name); built != sets_.end()) return built->second;
  const PieceSetContent* set = content_.FindSet(name);
  if (!set) throw std::out_of_range("no piece set named " + name);
  std::vector<Fruit*> fruits;
  for (int size = 0; size < kFruitTypeCount; ++size) {
    templates_.push_back(BuildPieceTemplate(content_, art_, *set, static_cast<FruitType>(size)));
    fruits.push_back(templates_.back()->GetComponent<Fruit>());
  }
  return sets_.emplace(name, std::move(fruits)).first->second;
}

}  // namespace game
