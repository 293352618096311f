#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "tests/engine/CoreFixture.h"

namespace engine {
namespace {

using RenderModelTest = CoreTest;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(RenderModelTest, ARenderersOwnMaterialIsACopyTheOthersNeverSee) {
  auto shared = std::make_shared<Material>("gradient");
  shared->SetColor("_TopColor", Color::Hex(0xFF0000));
  auto* a = Make("A")->AddComponent<SpriteRenderer>();
  auto* b = Make("B")->AddComponent<SpriteRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);
  EXPECT_EQ(a->drawMaterial(), shared);

  std::shared_ptr<Material> own = a->material();
  EXPECT_NE(own, shared);
  EXPECT_EQ(a->material(), own);  // made once
  EXPECT_EQ(a->drawMaterial(), own);
  own->SetColor("_TopColor", Color::Hex(0x0000FF));
  own->SetFloat("FillRate", 0.3f);
  EXPECT_EQ(shared->GetColor("_TopColor"), Color::Hex(0xFF0000));
  EXPECT_FALSE(shared->HasProperty("FillRate"));
  EXPECT_EQ(b->drawMaterial(), shared);

  // An object copy gets a copy of the own material, not the original's.
  GameObject* copy = Instantiate(*a->gameObject());
  std::shared_ptr<Material> copied = copy->GetComponent<SpriteRenderer>()->material();
  EXPECT_NE(copied, own);
  EXPECT_FLOAT_EQ(copied->GetFloat("FillRate"), 0.3f);
  copied->SetFloat("FillRate", 1);
  EXPECT_FLOAT_EQ(own->GetFloat("FillRate"), 0.3f);

  // Assigning a shared material drops the own copy; no material means no copy either.
  a->SetSharedMaterial(shared);
  EXPECT_EQ(a->drawMaterial(), shared);
  EXPECT_EQ(Make("C")->AddComponent<MeshRenderer>()->material(), nullptr);
}

TEST_F(RenderModelTest, PrimitivesAreClosedAroundTheOriginAndWindOutward) {
  struct Case {
    std::shared_ptr<Mesh> mesh;
    Vec3 size;
  };
  for (const Case& c : {Case{Mesh::Sphere(), {1, 1, 1}}, Case{Mesh::Capsule(), {1, 2, 1}}, Case{Mesh::Box(), {1, 1, 1}},
                        Case{Mesh::Quad(), {1, 1, 0}}}) {
    SCOPED_TRACE(c.mesh->name);
    const Mesh& m = *c.mesh;
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    ASSERT_EQ(m.uv.size(), m.vertices.size());
    ASSERT_EQ(m.triangles.size() % 3, 0u);
    ExpectNear(m.bounds().center, Vec3(0));
    ExpectNear(m.bounds().size, c.size);
    for (size_t t = 0; t < m.triangles.size(); t += 3) {
      Vec3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]], cc = m.vertices[m.triangles[t + 2]];
      Vec3 face = glm::cross(b - a, cc - a);
      ASSERT_GT(glm::length(face), 0) << "degenerate triangle " << t / 3;
      Vec3 normal = m.normals[m.triangles[t]] + m.normals[m.triangles[t + 1]] + m.normals[m.triangles[t + 2]];
      ASSERT_GT(glm::dot(face, normal), 0) << "triangle " << t / 3 << " winds inward";
    }
  }
  ExpectNear(Mesh::Quad()->normals[0], {0, 0, -1});
}

TEST(TextureTest, APaintedPictureIsPaintedWhenFirstReadAndAgainOnlyAfterItsPixelsWereLetGo) {
  int paints = 0;
  Texture painted("painted", 2, 1, [&paints] {
    ++paints;
    return std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 128};
  });
  EXPECT_EQ(paints, 0);
  EXPECT_EQ(painted.GetPixel(1, 0), Color(0, 0, 1, 128 / 255.0f));
  EXPECT_EQ(painted.GetPixel(0, 0), Color(1, 0, 0, 1));
  EXPECT_EQ(paints, 1);
  // As a backend does once its copy is uploaded: the same picture comes back when read again.
  std::vector<std::uint8_t> first = painted.pixels();
  painted.ReleasePixels();
  EXPECT_EQ(painted.pixels(), first);
  EXPECT_EQ(paints, 2);
  EXPECT_EQ(painted.version(), 0u);

  // Pixels that were set cannot be painted again, so they stay; a blank image reads transparent.
  Texture set("set", 1, 1);
  EXPECT_EQ(set.GetPixel(0, 0), Color::Clear());
  ASSERT_TRUE(set.SetPixels({1, 2, 3, 4}));
  set.ReleasePixels();
  EXPECT_EQ(set.pixels(), (std::vector<std::uint8_t>{1, 2, 3, 4}));
  EXPECT_FALSE(set.SetPixels({1, 2, 3}));

  // A painter that gets the size wrong leaves the picture transparent instead of overrunning it.
  Texture wrong("wrong", 2, 2, [] { return std::vector<std::uint8_t>(3, 255); });
  EXPECT_EQ(wrong.pixels(), std::vector<std::uint8_t>(16, 0));
}

TEST_F(RenderModelTest, BoundsFollowTheObjectIntoTheWorld) {
  GameObject* piece = Make("Piece");
  piece->transform().SetPosition({1, 2, 0});
  piece->transform().SetLocalScale(Vec3(2));
  auto* mesh = piece->AddComponent<MeshRenderer>();
  mesh->mesh = Mesh::Sphere();
  ExpectNear(mesh->bounds().center, {1, 2, 0});
  ExpectNear(mesh->bounds().size, {2, 2, 2});

  GameObject* picture = Make("Picture", piece);
  auto* sprite = picture->AddComponent<SpriteRenderer>();
  // 200 x 100 pixels at 100 a unit, pivot at the bottom-left corner: 2 x 1 units up and right.
  sprite->sprite = std::make_shared<Sprite>("p", std::make_shared<Texture>("t", 200, 100), Rect{0, 0, 200, 100}, 100.0f, Vec2(0));
  ExpectNear(sprite->bounds().min(), {1, 2, 0});
  ExpectNear(sprite->bounds().max(), {5, 4, 0});
  sprite->flipX = true;  // mirrored about the pivot
  ExpectNear(sprite->bounds().min(), {-3, 2, 0});

  auto* line = Make("Laser")->AddComponent<LineRenderer>();
  line->width = 0;
  line->SetPosition(0, {0, 3, 0});
  line->SetPosition(1, {0, -997, 0});
  line->SetPosition(2, {1, 1, 1});  // beyond its two points: refused
  EXPECT_EQ(line->positionCount(), 2);
  ExpectNear(line->bounds().size, {0, 1000, 0});
}

class ParticleTest : public CoreTest {
 protected:
  ParticleSystem* MakeEmitter(std::string name = "Effect", GameObject* parent = nullptr) {
    auto* ps = Make(std::move(name), parent)->AddComponent<ParticleSystem>();
    ps->Stop();  // played on enable; each test starts it itself
    return ps;
  }
};

TEST_F(ParticleTest, EmitsAtItsRateAndBurstsAndParticlesDieAfterTheirLifetime) {
  ParticleSystem* ps = MakeEmitter();
  ps->duration = 1;
  ps->looping = false;
  ps->rateOverTime = 11;  // one a frame of 0.1 s, the rest carried over
  ps->bursts = {{0, 5}, {0.45f, 3}};
  ps->startLifetime = 0.35f;
  ps->Play();
  Frames(1, 0.1f);
  EXPECT_EQ(ps->particleCount(), 5 + 1);
  Frames(3, 0.1f);
  EXPECT_EQ(ps->particleCount(), 6 + 3);  // the oldest are 0.3 s old: all alive
  Frames(1, 0.1f);
  // The first frame's six have died; three from the rate, one more and the second burst.
  EXPECT_EQ(ps->particleCount(), 3 + 1 + 3);

  // A stopped clock freezes the system: no emission, no ageing, no motion.
  runtime.clock().timeScale = 0;
  std::vector<Particle> before, frozen;
  ps->GetParticles(before);
  Frames(30, 0.1f);
  ASSERT_EQ(ps->GetParticles(frozen), 7);
  for (size_t i = 0; i < frozen.size(); ++i) {
    EXPECT_EQ(frozen[i].remainingLifetime, before[i].remainingLifetime);
    EXPECT_EQ(frozen[i].position, before[i].position);
  }
  EXPECT_NEAR(ps->time(), 0.5f, 1e-5f);

  runtime.clock().timeScale = 1;
  Frames(6, 0.1f);  // past the end of the cycle: emission stops
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());  // until the last particle has died
  Frames(4, 0.1f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, LoopingCyclesRepeatTheirBursts) {
  ParticleSystem* ps = MakeEmitter();
  ps->duration = 0.5f;
  ps->rateOverTime = 0;
  ps->bursts = {{0, 4}};
  ps->startLifetime = 10;
  ps->Play();
  Frames(1, 0.1f);
  EXPECT_EQ(ps->particleCount(), 4);
  Frames(5, 0.1f);  // past 0.5 s: the second cycle's burst
  EXPECT_EQ(ps->particleCount(), 8);
  ps->Stop();
  Frames(5, 0.1f);
  EXPECT_EQ(ps->particleCount(), 8);  // stopped emitting, the particles live on
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, StartsAreRepeatableWithTheSeedAndFollowTheSimulationSpace) {
  auto run = [this](std::uint64_t seed, ParticleSimulationSpace space) {
    runtime.random().Seed(seed);
    ParticleSystem* ps = MakeEmitter();
    ps->transform()->SetPosition({10, 0, 0});
    ps->simulationSpace = space;
    ps->shapeAngle = 180;
    ps->shapeRadius = 0.5f;
    ps->startSpeed = {1, 3};
    ps->startSize = {0.1f, 0.2f};
    ps->Emit(20);
    std::vector<Particle> out;
    ps->GetParticles(out);
    Destroy(ps->gameObject());
    return out;
  };
  std::vector<Particle> first = run(7, ParticleSimulationSpace::Local);
  std::vector<Particle> again = run(7, ParticleSimulationSpace::Local);
  std::vector<Particle> world = run(7, ParticleSimulationSpace::World);
  ASSERT_EQ(first.size(), 20u);
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].position, again[i].position);
    EXPECT_EQ(first[i].velocity, again[i].velocity);
    EXPECT_LE(glm::length(first[i].position), 0.5f + 1e-5f);
    EXPECT_GE(glm::length(first[i].velocity), 1 - 1e-5f);
    EXPECT_LE(glm::length(first[i].velocity), 3 + 1e-5f);
    ExpectNear(world[i].position, first[i].position + Vec3(10, 0, 0));
  }
}

TEST_F(ParticleTest, AnEffectsSystemDrawsFromTheEffectsStreamAndLeavesTheGamesAlone) {
  ParticleSystem* ps = MakeEmitter();
  ps->random = ParticleRandom::Effects;
  ps->startSpeed = {1, 3};
  Rng game = runtime.random();
  Rng effects = runtime.effectsRandom();
  ps->Emit(5);
  EXPECT_EQ(runtime.random().value(), game.value()) << "the game's next draw is what it would have been";
  EXPECT_NE(runtime.effectsRandom().value(), effects.value());
}

TEST_F(ParticleTest, SteeredParticlesMoveWithTheVelocitiesWrittenBack) {
  ParticleSystem* ps = MakeEmitter();
  ps->startSpeed = 0;
  ps->startLifetime = 5;
  ps->Emit(3);
  std::vector<Particle> buffer;
  int n = ps->GetParticles(buffer);
  for (Particle& p : buffer) p.velocity = {0, 2, 0};
  buffer[0].remainingLifetime = 0;  // used up: gone in the next step
  ps->SetParticles(buffer, n);
  Frames(1, 0.25f);
  ASSERT_EQ(ps->GetParticles(buffer), 2);
  ExpectNear(buffer[0].position, {0, 0.5f, 0});
}

TEST_F(ParticleTest, PlayReachesChildSystemsAndAPooledEffectComesBackClean) {
  ParticleSystem* root = MakeEmitter("Merge");
  ParticleSystem* sparks = MakeEmitter("Sparks", root->gameObject());
  sparks->bursts = {{0, 3}};
  root->Play();
  EXPECT_TRUE(sparks->isPlaying());
  Frames(1);
  EXPECT_GT(sparks->particleCount(), 0);

  root->gameObject()->SetActive(false);
  EXPECT_EQ(sparks->particleCount(), 0);
  EXPECT_FALSE(sparks->isPlaying());
  sparks->playOnAwake = false;
  root->gameObject()->SetActive(true);
  EXPECT_TRUE(root->isPlaying());  // plays on enable
  EXPECT_FALSE(sparks->isPlaying());
}

}  // namespace
}  // namespace engine
