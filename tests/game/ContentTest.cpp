// The shipped content, and how a wrong content file is reported.
#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>

#include "game/content/ContentReader.h"
#include "game/content/GameContent.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(ContentTest, TheModeListHasEveryModeTheGameCanSelectWithTheSizesItsMergesReach) {
  GameContent c = LoadGameContent(ContentDirectory());
  ASSERT_GE(c.modes.size(), 16u);
  bool flat = false, threeD = false, jp = false, custom = false;
  for (size_t i = 0; i < c.modes.size(); ++i) {
    const ModeContent& m = c.modes[i];
    EXPECT_EQ(m.largest, i > 6 ? FruitType::Treispe : FruitType::Unspe) << "mode " << i;
    EXPECT_LE(m.spawnable, 5);
    flat |= !m.is3d;
    threeD |= m.is3d;
    jp |= m.jp > 0;
    custom |= m.isCustom;
  }
  EXPECT_TRUE(flat && threeD && jp && custom);
}

TEST(ContentTest, PieceSizesGrowSoTheLargestIsFourTimesTheSmallestAndSizeTenHalfTheContainer) {
  GameContent c = LoadGameContent(ContentDirectory());
  EXPECT_NEAR(c.body.Radius(FruitType::Treispe) / c.body.Radius(FruitType::Unu), 4.0f, 0.01f);
  float containerWidth = 2 * c.scene.innerHalfWidth;
  EXPECT_NEAR(2 * c.body.Radius(FruitType::Unspe) / containerWidth, 0.5f, 0.05f);
  // The biggest droppable piece hangs in the dropper below the lid.
  EXPECT_LT(3.0f + c.body.Radius(FruitType::Cinci), c.scene.lidY);
  EXPECT_GT(c.scene.deadLineY, c.scene.floorY);
}

// A copy of the content with one file changed, read back.
class ContentErrorTest : public ::testing::Test {
 protected:
  ContentErrorTest()
      : dir_(fs::temp_directory_path() /
             ("mergedrop_content_errors_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
              "_" + std::to_string(getpid()))) {
    fs::remove_all(dir_);
    fs::copy(ContentDirectory(), dir_, fs::copy_options::recursive);
  }
  ~ContentErrorTest() override { fs::remove_all(dir_); }

  void Edit(const std::string& file, const std::function<void(json&)>& change) {
    json j = json::parse(std::ifstream(dir_ / file));
    change(j);
    std::ofstream(dir_ / file) << j.dump(2);
  }
  std::string ErrorOf() {
    try {
      LoadGameContent(dir_);
    } catch (const ContentError& e) {
      return e.what();
    }
    return "no error";
  }

  fs::path dir_;
};

TEST_F(ContentErrorTest, NamesTheFileTheJsonPathAndTheReason) {
  struct Case {
    const char* file;
    std::function<void(json&)> change;
    const char* says;
  };
  const Case cases[] = {
      {"modes.json", [](json& j) { j["modes"][3]["set"] = "nope"; }, "modes.json: /modes/3/set: no piece set named \"nope\""},
      {"modes.json", [](json& j) { j["modes"][0]["jp"] = 5; }, "modes.json: /modes/0/jp: 5 is outside 0..2"},
      {"modes.json", [](json& j) { j["modes"][2]["is3d"] = false; }, "modes.json: /modes/2/set: set \"critters\" is 3D but the mode is not"},
      {"modes.json", [](json& j) { j["modes"] = json(j["modes"].begin(), j["modes"].begin() + 7); }, "modes.json: /modes: needs at least 8 modes, not 7"},
      {"pieces.json", [](json& j) { j["body"]["radius0"] = "big"; }, "pieces.json: /body/radius0: expected a number"},
      {"pieces.json", [](json& j) { j["sets"][0]["palette"].erase(0); }, "pieces.json: /sets/0/palette: needs 13 colours, one per size, not 12"},
      {"pieces.json", [](json& j) { j["sets"][1]["palette"][4] = "pink"; }, "pieces.json: /sets/1/palette/4: \"pink\" is not a colour like \"#ff8800\""},
      {"scene.json", [](json& j) { j["dropper"].erase("speed"); }, "scene.json: /dropper/speed: missing"},
      {"scene.json", [](json& j) { j["gameOver"]["durationThreshold"] = 0; }, "scene.json: /gameOver/durationThreshold: must be above 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    fs::remove_all(dir_);
    fs::copy(ContentDirectory(), dir_, fs::copy_options::recursive);
    Edit(c.file, c.change);
    std::string error = ErrorOf();
    EXPECT_NE(error.find((dir_ / c.says).string()), std::string::npos) << error;
  }
}

TEST_F(ContentErrorTest, AFileThatIsMissingOrNotJsonIsReportedToo) {
  std::ofstream(dir_ / "scene.json") << "{ \"physics\": ";
  EXPECT_EQ(ErrorOf(), (dir_ / "scene.json").string() + ": /: not valid JSON (byte 14)");
  fs::remove(dir_ / "pieces.json");
  EXPECT_EQ(ErrorOf(), (dir_ / "pieces.json").string() + ": /: cannot read the file");
}

}  // namespace
}  // namespace game
