// The shipped build world, and how a wrong world.json is reported.
#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "game/content/ContentReader.h"
#include "game/content/GameContent.h"
#include "game/content/WorldContent.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Guards the shipped data itself: the real world.json is loaded, so an edit to that file can fail
// this test with no code change. Sizes and costs are checked within one area, shapes and places
// across the whole world.
TEST(WorldContentTest, FiveAreasOfThreeToSixDifferentObjectsComeBeforeAComingSoonArea) {
  WorldContent c = LoadWorldContent(ContentDirectory());
  // An ASSERT, so that areas.back() on the next line is not reached with an empty list.
  ASSERT_GE(c.RevealableAreaCount(), 5);
  EXPECT_TRUE(c.areas.back().comingSoon());
  std::set<WorldPlace> places;
  std::set<WorldShape> shapes;
  for (const WorldAreaContent& area : c.areas) {
    SCOPED_TRACE(area.name);
    places.insert(area.place);
    // The place was already recorded above, so the coming-soon area must also differ from the
    // others in place, while the object rules skip it.
    if (area.comingSoon()) continue;
    EXPECT_GE(area.objects.size(), 3u);
    EXPECT_LE(area.objects.size(), 6u);
    std::set<int> costs;
    for (const WorldObjectContent& o : area.objects) {
      costs.insert(o.unlockCost);
      // No object appears in two areas.
      EXPECT_TRUE(shapes.insert(o.shape).second) << ToString(o.shape);
    }
    // A set drops repeats: costs 100, 200, 100 would leave two entries for three objects and fail
    // here.
    EXPECT_EQ(costs.size(), area.objects.size());
  }
  EXPECT_EQ(places.size(), c.areas.size());
}

class WorldContentErrorTest : public ::testing::Test {
 protected:
  // The process id keeps test processes running at the same time from deleting each other's
  // directory.
  WorldContentErrorTest()
      : dir_(fs::temp_directory_path() / ("mergedrop_world_errors_" + std::to_string(getpid()))) {}
  ~WorldContentErrorTest() override { fs::remove_all(dir_); }

  // Parses the shipped file afresh, applies one change, writes the result to the scratch directory
  // and loads it from there. Cases therefore never build on each other's changes, and the shipped
  // file is only read.
  std::string ErrorAfter(const std::function<void(json&)>& change) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    json j = json::parse(std::ifstream(ContentDirectory() / "world.json"));
    change(j);
    std::ofstream(dir_ / "world.json") << j.dump(2);
    try {
      // Only ContentError is turned into text; an exception of another type leaves this function
      // and fails the test.
      LoadWorldContent(dir_);
    } catch (const ContentError& e) {
      return e.what();
    }
    // Contains no path, so a change that loads without complaint fails the search in the test
    // below, and this text is printed as the reason.
    return "no error";
  }

  fs::path dir_;
};

TEST_F(WorldContentErrorTest, NamesTheFileTheJsonPathAndTheReason) {
  struct Case {
    std::function<void(json&)> change;
    const char* says;
  };
  // The paths are tied to the shipped world. back() is expected at /areas/5, so adding or removing
  // an area means updating these cases. The width 1e39 is beyond the largest float, about 3.4e38,
  // yet must be reported as written.
  const Case cases[] = {
      {[](json& j) { j["areas"][1]["managerID"] = "Manager1"; },
       "/areas/1/managerID: a second area stores its progress as \"Manager1\""},
      {[](json& j) { j["areas"][0]["managerID"] = "Manager 1"; }, "/areas/0/managerID: \"Manager 1\" must be letters and digits only"},
      {[](json& j) { j["areas"][2]["objects"][0]["shape"] = "rocket"; }, "/areas/2/objects/0/shape: \"rocket\" is not a shape"},
      {[](json& j) { j["areas"][0]["place"] = "moon"; }, "/areas/0/place: \"moon\" is not a place"},
      {[](json& j) { j["areas"][0]["objects"][1]["cost"] = 0; }, "/areas/0/objects/1/cost: 0 is outside 1..1000000"},
      {[](json& j) { j["areas"][0]["objects"][1]["cost"] = 2.5; }, "/areas/0/objects/1/cost: expected a whole number"},
      {[](json& j) { j["areas"][3]["objects"][2]["position"][0] = 9; }, "/areas/3/objects/2/position/0: 9 is outside -4..4"},
      {[](json& j) { j["areas"][3]["objects"][2]["width"] = 1e39; }, "/areas/3/objects/2/width: 1e+39 is outside 0.3..8"},
      {[](json& j) { j["areas"][3]["objects"][2]["motion"] = "spin"; }, "/areas/3/objects/2/motion: \"spin\" is not a motion"},
      {[](json& j) { j["areas"][1]["objects"] = json::array(); }, "/areas/1/objects: needs 1 to 12 objects, not 0"},
      {[](json& j) { j["areas"][1]["topColor"] = "blue"; }, "/areas/1/topColor: \"blue\" is not a colour"},
      {[](json& j) { j["areas"].back()["objects"] = j["areas"][0]["objects"]; },
       "/areas/5/objects: a coming-soon area has nothing to reveal"},
      {[](json& j) { j["areas"].insert(j["areas"].begin(), j["areas"].back()); },
       "/areas/0: the first area, where the build world opens, needs objects to reveal"},
      {[](json& j) {
         json soon = j["areas"].back();
         // The copy lands at index 2 and pushes the area that was there to index 3, which is why
         // the error names /areas/3 and not the inserted area.
         j["areas"].insert(j["areas"].begin() + 2, soon);
       },
       "/areas/3: an area with objects cannot follow a coming-soon area"},
      {[](json& j) { j["areas"][4].erase("name"); }, "/areas/4/name: missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    std::string error = ErrorAfter(c.change);
    EXPECT_NE(error.find((dir_ / "world.json").string() + ": " + c.says), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace game
