/*
 * Checks MergeRewardFor as a plain table, with no scene loaded: a row names the merging size and
 * the mode, and the one parameterised test compares the announced size, both currencies and the
 * milestone.
 */
#include <gtest/gtest.h>

#include "game/field/MergeManager.h"

namespace game {
namespace {

struct Row {
  FruitType merging;
  int mode;
  MergeReward expected;
};

class MergeTableTest : public ::testing::TestWithParam<Row> {};

// The fields are compared with non-fatal checks, so a wrong row reports every field that differs
// in one run.
TEST_P(MergeTableTest, GivesTheNewSizeTheRewardsAndTheMilestone) {
  const Row& row = GetParam();
  MergeReward r = MergeRewardFor(row.merging, row.mode);
  EXPECT_EQ(r.announced, row.expected.announced);
  EXPECT_EQ(r.puzzles, row.expected.puzzles);
  EXPECT_EQ(r.coins, row.expected.coins);
  EXPECT_EQ(r.milestone, row.expected.milestone);
}

using F = FruitType;
using M = MergeReward::Milestone;
// Puzzles start one size earlier than coins: a pair of Opt pays 5 and 0, a pair of Noua 10 and 5.
INSTANTIATE_TEST_SUITE_P(
    Rows, MergeTableTest,
    ::testing::Values(Row{F::Unu, 0, {F::Doi, 0, 0, M::None}}, Row{F::Trei, 7, {F::Patru, 0, 0, M::None}},
                      Row{F::Sapte, 3, {F::Opt, 0, 0, M::None}}, Row{F::Opt, 3, {F::Noua, 5, 0, M::None}},
                      Row{F::Noua, 3, {F::Zece, 10, 5, M::None}}, Row{F::Zece, 3, {F::Unspe, 20, 10, M::None}},
                      // The short line of modes 0..6 ends at the eleventh size: the pair leaves a smallest piece.
                      Row{F::Unspe, 6, {F::Unu, 30, 20, M::AlDoispelea}},
                      Row{F::Unspe, 7, {F::Doispe, 30, 20, M::AlDoispelea}},
                      Row{F::Doispe, 3, {F::Unu, 40, 30, M::FinalBoss}},
                      Row{F::Doispe, 8, {F::Treispe, 40, 30, M::FinalBoss}},
                      Row{F::Treispe, 8, {F::Unu, 0, 0, M::None}}));

}  // namespace
}  // namespace game
