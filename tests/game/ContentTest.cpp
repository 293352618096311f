// The shipped content, and how a wrong content file is reported.
#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>

#include "game/content/ContentReader.h"
#include "game/content/GameContent.h"
#include "game/content/ShellContent.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Loads the game's content folder and checks both what it holds and the text reported when a file
// in it is wrong. The first two tests read the real folder and compare mode, piece and container
// values with each other. The ContentErrorTest cases work on a private copy of that folder, spoil
// a file, load everything again and compare the complete error text. Loading ends at the first
// ContentError, so a case sees one message, and which one depends on the order in which the loader
// checks things. The last test loads from texts held in memory instead of a folder.
TEST(ContentTest, TheModeListHasEveryModeTheGameCanSelectWithTheSizesItsMergesReach) {
  GameContent c = LoadGameContent(ContentDirectory());
  ASSERT_GE(c.modes.size(), 16u);
  bool flat = false, threeD = false, jp = false, custom = false;
  for (size_t i = 0; i < c.modes.size(); ++i) {
    const ModeContent& m = c.modes[i];
    EXPECT_EQ(m.largest, i > 6 ? FruitType::Treispe : FruitType::Unspe) << "mode " << i;
    // Tighter than the reader, which takes a spawnable of 1 to 11 (see the error for 2147483648
    // below).
    EXPECT_LE(m.spawnable, 5);
    flat |= !m.is3d;
    threeD |= m.is3d;
    jp |= m.jp > 0;
    custom |= m.isCustom;
  }
  EXPECT_TRUE(flat && threeD && jp && custom);
}

// Compares ratios rather than absolute sizes, so the pieces and the container can be rescaled
// together without touching this test.
TEST(ContentTest, PieceSizesGrowSoTheLargestIsFourTimesTheSmallestAndSizeTenHalfTheContainer) {
  GameContent c = LoadGameContent(ContentDirectory());
  EXPECT_NEAR(c.body.Radius(FruitType::Treispe) / c.body.Radius(FruitType::Unu), 4.0f, 0.01f);
  // innerHalfWidth runs from the centre to one wall, so a value of 1 means a container 2 wide.
  float containerWidth = 2 * c.scene.innerHalfWidth;
  // The radius is doubled to compare width with width; the tolerance lets the piece take 45 to 55
  // percent of the container.
  EXPECT_NEAR(2 * c.body.Radius(FruitType::Unspe) / containerWidth, 0.5f, 0.05f);
  // The biggest droppable piece hangs in the dropper below the lid.
  EXPECT_LT(3.0f + c.body.Radius(FruitType::Cinci), c.scene.lidY);
  EXPECT_GT(c.scene.deadLineY, c.scene.floorY);
}

// A copy of the content with one file changed, read back as the app reads it.
class ContentErrorTest : public ::testing::Test {
 protected:
  // The folder name carries the test's name and the process id, so tests running at the same time
  // in separate processes do not delete each other's copy.
  ContentErrorTest()
      : dir_(fs::temp_directory_path() /
             ("mergedrop_content_errors_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
              "_" + std::to_string(getpid()))) {
    Reset();
  }
  ~ContentErrorTest() override { fs::remove_all(dir_); }

  // Starts from nothing, because a recursive copy without an overwrite option fails on files that
  // already exist. Removing a folder that is not there is no error, so the constructor can call
  // this too.
  void Reset() {
    fs::remove_all(dir_);
    fs::copy(ContentDirectory(), dir_, fs::copy_options::recursive);
  }
  // Both streams are temporaries that close at the end of their statement: the input is closed
  // before the same file is truncated for writing, and the output is flushed before ErrorOf reads
  // it.
  void Edit(const std::string& file, const std::function<void(json&)>& change) {
    json j = json::parse(std::ifstream(dir_ / file));
    change(j);
    std::ofstream(dir_ / file) << j.dump(2);
  }
  // Returns the first error's text, or "no error", which then shows up as a plain mismatch in the
  // comparison. Exceptions other than ContentError are not caught and fail the test.
  std::string ErrorOf() {
    try {
      GameContent game = LoadGameContent(dir_);
      // The shell needs the number of modes to check its own mode index: with 16 modes, a
      // modestart of 16 is outside 0..15. So an error in shell.json can only surface once the
      // game's files load.
      LoadShellContent(dir_, static_cast<int>(game.modes.size()));
    } catch (const ContentError& e) {
      return e.what();
    }
    return "no error";
  }

  fs::path dir_;
};

// `count` copies of the first set, each with a name of its own.
json ManySets(const json& pieces, int count) {
  // An explicit array, so that a count of 0 would give an empty list and not null.
  json sets = json::array();
  for (int i = 0; i < count; ++i) {
    // A copy, so renaming it leaves the source as it was. The source must have at least one set,
    // since reading a missing element of const JSON is undefined.
    json set = pieces["sets"][0];
    set["name"] = "set" + std::to_string(i);
    sets.push_back(set);
  }
  return sets;
}

// Each case makes one edit and expects the exact message: file, path in the JSON, reason. Numbers
// appear as JSON prints them, so 1e9 reads 1000000000.0 while the integer 0 stays 0. Some cases
// break a rule between values that are each in range: radius0 0.03 and partRadius 0.1 give limbs 2
// * 0.03 * 0.1 = 0.006 across, and lidY -3 over a floor at -4.5 leaves a height of 1.5.
TEST_F(ContentErrorTest, NamesTheFileTheJsonPathAndTheReason) {
  struct Case {
    const char* file;
    std::function<void(json&)> change;
    // Must begin with the file name, because the test joins it to the folder to get the full
    // message.
    const char* says;
  };
  const Case cases[] = {
      // References and the shape of the lists.
      {"modes.json", [](json& j) { j["modes"][3]["set"] = "nope"; }, "modes.json: /modes/3/set: no piece set named \"nope\" in pieces.json"},
      {"modes.json", [](json& j) { j["modes"][0]["jp"] = 5; }, "modes.json: /modes/0/jp: 5 is outside 0..2"},
      {"modes.json", [](json& j) { j["modes"][2]["is3d"] = false; }, "modes.json: /modes/2/set: set \"critters\" is 3D but the mode is not"},
      {"modes.json", [](json& j) { j["modes"] = json(j["modes"].begin(), j["modes"].begin() + 7); }, "modes.json: /modes: needs 8 to 18 modes, not 7"},
      {"modes.json", [](json& j) { for (int i = 0; i < 3; ++i) j["modes"].push_back(j["modes"][0]); }, "modes.json: /modes: needs 8 to 18 modes, not 19"},
      {"modes.json", [](json& j) { j["modes"][0]["modeName"] = ""; }, "modes.json: /modes/0/modeName: \"\" is not a name of 1 to 32 characters"},
      {"modes.json", [](json& j) { j["modes"][4]["spawnable"] = 2147483648; }, "modes.json: /modes/4/spawnable: 2147483648 is outside 1..11"},
      {"modes.json", [](json& j) { j["modes"][1]["spawnabel"] = 3; }, "modes.json: /modes/1/spawnabel: not a known key (known: modeName, set, is3d, isCustom, jp, spawnable)"},
      {"pieces.json", [](json& j) { j["sets"] = ManySets(j, 25); }, "pieces.json: /sets: needs 1 to 24 piece sets, not 25"},
      {"pieces.json", [](json& j) { j["sets"][0]["palette"].erase(0); }, "pieces.json: /sets/0/palette: needs 13 colours, one per size, not 12"},
      {"pieces.json", [](json& j) { j["sets"][0]["palette"] = json(20000, "#ffffff"); }, "pieces.json: /sets/0/palette: needs 13 colours, one per size, not 20000"},
      {"pieces.json", [](json& j) { j["sets"][1]["palette"][4] = "pink"; }, "pieces.json: /sets/1/palette/4: \"pink\" is not a colour like \"#ff8800\""},
      {"pieces.json", [](json& j) { j["sets"][2]["name"] = "sea/1"; }, "pieces.json: /sets/2/name: \"sea/1\" is not a set name (1 to 32 letters, digits, '_' and '-')"},
      // Numbers that reach the physics...
      {"pieces.json", [](json& j) { j["body"]["radius0"] = "big"; }, "pieces.json: /body/radius0: expected a number"},
      {"pieces.json", [](json& j) { j["body"]["radius0"] = 0.001; }, "pieces.json: /body/radius0: 0.001 is outside 0.02..10"},
      {"pieces.json", [](json& j) { j["body"]["growthPerSize"] = 1e9; }, "pieces.json: /body/growthPerSize: 1000000000.0 is outside 1..2"},
      {"pieces.json", [](json& j) { j["body"]["density"] = 0; }, "pieces.json: /body/density: 0 is outside 0.001..1000"},
      {"pieces.json", [](json& j) { j["body"]["friction"] = -1; }, "pieces.json: /body/friction: -1 is outside 0..10"},
      {"pieces.json", [](json& j) { j["body"]["restitution"] = 1.5; }, "pieces.json: /body/restitution: 1.5 is outside 0..1"},
      {"pieces.json", [](json& j) { j["body"]["angularDamping"] = -1e9; }, "pieces.json: /body/angularDamping: -1000000000.0 is outside 0..100"},
      {"pieces.json", [](json& j) { j["ragdoll"]["partRadius"] = 0; }, "pieces.json: /ragdoll/partRadius: 0 is outside 0.05..1"},
      {"pieces.json", [](json& j) { j["ragdoll"]["partOffset"] = -0.5; }, "pieces.json: /ragdoll/partOffset: -0.5 is outside 0..2"},
      {"pieces.json", [](json& j) { j["ragdoll"]["limbAngle"] = 400; }, "pieces.json: /ragdoll/limbAngle: 400 is outside 0..180"},
      {"pieces.json", [](json& j) { j["body"]["radius0"] = 0.03; j["ragdoll"]["partRadius"] = 0.1; }, "pieces.json: /ragdoll/partRadius: the smallest piece's limbs would be 0.006 across, under the 0.04 a body needs"},
      {"scene.json", [](json& j) { j["physics"]["gravity"] = 0; }, "scene.json: /physics/gravity: 0 is outside -100..-0.1"},
      {"scene.json", [](json& j) { j["physics"]["fixedDeltaTime"] = 1e-9; }, "scene.json: /physics/fixedDeltaTime: 1e-09 is outside 0.001..0.05"},
      {"scene.json", [](json& j) { j["container"]["wallThickness"] = 0; }, "scene.json: /container/wallThickness: 0 is outside 0.05..10"},
      {"scene.json", [](json& j) { j["container"]["innerHalfWidth"] = 1; }, "scene.json: /container/innerHalfWidth: the container is 2 wide, narrower than the largest piece (3.02 across)"},
      {"scene.json", [](json& j) { j["container"]["lidY"] = -3; }, "scene.json: /container/lidY: the container is 1.5 high, lower than the largest piece (3.02 across)"},
      {"scene.json", [](json& j) { j["container"]["lidY"] = -5; }, "scene.json: /container/lidY: must be above floorY"},
      {"scene.json", [](json& j) { j["merge"]["minMaxPushMagnitude"] = {240, 60}; }, "scene.json: /merge/minMaxPushMagnitude: the first must not exceed the second"},
      {"scene.json", [](json& j) { j["merge"]["pushMagnitude"] = -1; }, "scene.json: /merge/pushMagnitude: -1 is outside 0..10000"},
      // ...the dropper, the camera and the match.
      {"scene.json", [](json& j) { j["dropper"].erase("speed"); }, "scene.json: /dropper/speed: missing"},
      {"scene.json", [](json& j) { j["dropper"]["spatiu"] = 3; }, "scene.json: /dropper/spatiu: 3 is outside 0..2.4"},
      {"scene.json", [](json& j) { j["dropper"]["layerMaskToIgnore"] = {"Nope"}; }, "scene.json: /dropper/layerMaskToIgnore/0: no layer is named \"Nope\""},
      {"scene.json", [](json& j) { j["camera"]["position"][2] = 10; }, "scene.json: /camera/position/2: 10 is outside -500..-1"},
      {"scene.json", [](json& j) { j["camera"]["orthographicSize"] = 0; }, "scene.json: /camera/orthographicSize: 0 is outside 0.5..100"},
      {"scene.json", [](json& j) { j["gameOver"]["deadLineY"] = 5; }, "scene.json: /gameOver/deadLineY: 5 is outside -4.5..4.1"},
      {"scene.json", [](json& j) { j["gameOver"]["durationThreshold"] = 0; }, "scene.json: /gameOver/durationThreshold: 0 is outside 0.1..60"},
      {"shell.json", [](json& j) { j["modestart"] = 16; }, "shell.json: /modestart: 16 is outside 0..15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    // Without a fresh copy the previous case's edit would still be there and could be reported in
    // place of this one.
    Reset();
    Edit(c.file, c.change);
    std::string error = ErrorOf();
    // Joining paths only puts a separator between the two parts, so the slashes inside the message
    // stay as they are.
    EXPECT_EQ(error, (dir_ / c.says).string());
  }
}

// The steps build on one another without a Reset. scene.json is replaced first, while the other
// files are intact; it is then left behind as a folder while pieces.json is spoiled.
TEST_F(ContentErrorTest, AFileThatIsNotJsonHasATooLargeNumberIsTooDeepOrCannotBeReadIsReportedToo) {
  // The text is 13 bytes long, so byte 14 is the place just past the end where the value should
  // have begun.
  std::ofstream(dir_ / "scene.json") << "{ \"physics\": ";
  EXPECT_EQ(ErrorOf(), (dir_ / "scene.json").string() + ": /physics: not valid JSON (byte 14)");
  // 1e400 is correct JSON but exceeds the largest double, about 1.8e308.
  std::ofstream(dir_ / "scene.json") << R"({"camera": {"position": [0, 1e400, -10]}})";
  EXPECT_EQ(ErrorOf(), (dir_ / "scene.json").string() + ": /camera/position/1: a number too large to read");
  // The root object is level 1 and the array at /camera level 2, so the 32nd bracket opens level
  // 33. Its path is /camera followed by 31 times /0.
  std::string deep = "/camera";
  for (int i = 0; i < 31; ++i) deep += "/0";
  // The brackets are never closed, yet the depth is what gets reported: the limit has to act while
  // the text is being read, not after it has been parsed.
  std::ofstream(dir_ / "scene.json") << R"({"camera": )" << std::string(100000, '[');
  EXPECT_EQ(ErrorOf(), (dir_ / "scene.json").string() + ": " + deep + ": nested deeper than 32 levels");
  // Well-formed: only its depth refuses it, and one level less passes to the checks of its values.
  std::ofstream(dir_ / "scene.json") << R"({"camera": )" << std::string(32, '[') << std::string(32, ']') << "}";
  EXPECT_EQ(ErrorOf(), (dir_ / "scene.json").string() + ": " + deep + ": nested deeper than 32 levels");
  std::ofstream(dir_ / "scene.json") << R"({"camera": )" << std::string(31, '[') << std::string(31, ']') << "}";
  // Only the depth message is ruled out. The file holds nothing but a camera of nested arrays, so
  // some other complaint is fine here.
  EXPECT_EQ(ErrorOf().find("nested"), std::string::npos);
  fs::remove(dir_ / "scene.json");
  fs::create_directory(dir_ / "scene.json");
  EXPECT_EQ(ErrorOf(), (dir_ / "scene.json").string() + ": /: is a folder, not a file");
  // scene.json is still a folder, but the missing pieces.json is the error expected, so this
  // relies on pieces.json being reported before scene.json.
  fs::remove(dir_ / "pieces.json");
  EXPECT_EQ(ErrorOf(), (dir_ / "pieces.json").string() + ": /: cannot read the file (No such file or directory)");
  // A link to nothing exists as a folder entry but cannot be opened, and must read the same as a
  // missing file.
  fs::create_symlink(dir_ / "nowhere.json", dir_ / "pieces.json");
  EXPECT_EQ(ErrorOf(), (dir_ / "pieces.json").string() + ": /: cannot read the file (No such file or directory)");
  // Removes the link itself. Writing while it was in place would follow it and create nowhere.json
  // instead.
  fs::remove(dir_ / "pieces.json");
  // 2 << 20 is 2097152 spaces, plus the two braces: 2097154 bytes. The text is valid JSON, so only
  // its size can refuse it.
  std::ofstream(dir_ / "pieces.json") << std::string(2 << 20, ' ') << "{}";
  EXPECT_EQ(ErrorOf(), (dir_ / "pieces.json").string() + ": /: is 2097154 bytes, more than the 1048576 a content file may have");
}

TEST(ContentTextsTest, TheTextsOfTheFilesLoadWithoutAFolderAndNameTheFileAlone) {
  ContentFiles files = ContentFiles::FromDirectory(ContentDirectory(), GameContentFiles());
  // With no folder set, messages start at the bare file name, as the two expectations below show.
  files.directory.clear();
  EXPECT_EQ(ReadGameContent(files).modes.size(), LoadGameContent(ContentDirectory()).modes.size());
  // The declared std::string return copies the message before the exception that owns it is
  // destroyed; a deduced const char* would dangle.
  auto errorOf = [](const ContentFiles& f) -> std::string {
    try {
      ReadGameContent(f);
    } catch (const ContentError& e) {
      return e.what();
    }
    return "no error";
  };
  files.texts["scene.json"] = "[]";
  EXPECT_EQ(errorOf(files), "scene.json: /: expected an object");
  // scene.json still holds the wrong root from the step above, so a missing text must be reported
  // ahead of it.
  files.texts.erase("modes.json");
  EXPECT_EQ(errorOf(files), "modes.json: /: missing");
}

}  // namespace
}  // namespace game
