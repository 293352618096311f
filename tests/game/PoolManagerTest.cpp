/*
 * Takes one pool manager through its life in a single test: filling at scene load, handing out,
 * growing, taking objects back and dropping a destroyed one. The steps build on each other, since
 * each one depends on which objects the earlier calls left out or idle.
 */
#include "game/field/PoolManager.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace game {
namespace {

TEST(PoolManagerTest, FillsItsPoolsAtCreationHandsOutIdleObjectsFirstAndGrowsWhenAllAreOut) {
  engine::Log::SetConsoleEnabled(false);
  engine::Runtime runtime;
  auto small = engine::MakeTemplate("small");
  auto large = engine::MakeTemplate("large");
  PoolManager* pools = nullptr;
  engine::LogCapture log;
  runtime.scenes().Register(0, "Pools", [&](engine::Scene& s) {
    pools = s.CreateObject("PoolManager")->AddComponent<PoolManager>();
    // The third entry repeats Unu with another template and a size of 3. The first entry wins, so
    // the repeat stays empty and Unu objects are named "small".
    pools->pools = {{FruitType::Unu, small.get(), 2, {}}, {FruitType::Zece, large.get(), 1, {}},
                    {FruitType::Unu, large.get(), 3, {}}};
  });
  runtime.scenes().LoadScene(0);

  EXPECT_EQ(PoolManager::Instance, pools);
  EXPECT_TRUE(log.Contains("PoolManager: a second pool for Unu is ignored"));
  ASSERT_EQ(pools->pools[0].objects.size(), 2u);
  EXPECT_EQ(pools->pools[2].objects.size(), 0u);
  engine::GameObject* first = pools->GetFromPool(FruitType::Unu);
  EXPECT_EQ(first, pools->pools[0].objects[0].Get());
  EXPECT_TRUE(first->activeInHierarchy());
  EXPECT_EQ(first->name, "small");
  EXPECT_EQ(pools->GetFromPool(FruitType::Unu), pools->pools[0].objects[1].Get());
  // Both prefilled objects are out, so this third request creates one and the pool goes from 2 to
  // 3.
  engine::GameObject* grown = pools->GetFromPool(FruitType::Unu);
  EXPECT_EQ(pools->pools[0].objects.size(), 3u);
  EXPECT_EQ(grown->parent(), pools->gameObject());
  EXPECT_EQ(pools->GetFromPool(FruitType::Doi), nullptr);

  grown->transform().SetParent(nullptr);
  engine::Ref<engine::GameObject> grownBefore = grown;
  // Doi has no pool, yet the object is still hidden, put back under the manager and available to
  // the next Unu request.
  pools->ReturnToPool(grown, FruitType::Doi);
  EXPECT_FALSE(grown->activeSelf());
  EXPECT_EQ(grown->parent(), pools->gameObject());
  EXPECT_EQ(pools->GetFromPool(FruitType::Unu), grown);
  EXPECT_EQ(grownBefore.Get(), nullptr) << "handed out again, it is another object";

  // One its user destroyed drops out; the others are handed out as before.
  engine::Destroy(first);
  runtime.RunFrame(1.0f / 60);
  // The destroyed object's entry is still counted after the frame; the calls below drop it, taking
  // the list from 3 to 2.
  ASSERT_EQ(pools->pools[0].objects.size(), 3u);
  pools->ReturnToPool(grown, FruitType::Unu);
  EXPECT_EQ(pools->GetFromPool(FruitType::Unu), grown);
  EXPECT_EQ(pools->pools[0].objects.size(), 2u);
  runtime.scenes().UnloadAll();
  engine::Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace game
