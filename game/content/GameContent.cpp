#include "game/content/GameContent.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>

#include "engine/physics/LayerMask.h"
#include "game/content/ContentReader.h"

namespace game {

float PieceBodyContent::Radius(FruitType size) const {
  return radius0 * std::pow(growthPerSize, static_cast<float>(static_cast<int>(size)));
}

const PieceSetContent* GameContent::FindSet(const std::string& name) const {
  for (const PieceSetContent& s : sets)
    if (s.name == name) return &s;
  return nullptr;
}

std::filesystem::path ContentDirectory() {
  const char* chosen = std::getenv("MERGEDROP_CONTENT_DIR");
  return chosen && *chosen ? chosen : MERGEDROP_CONTENT_DIR;
}

namespace {

// Limits of the content, from what the game does with each value. Box2D is tuned for bodies of a
// few centimetres to tens of metres (its slop is 5 mm), so the world stays within a hundred
// units of the origin and no body is smaller than 2 cm.
constexpr float kWorldReach = 100;
constexpr float kSmallestBodyRadius = 0.02f;
// The match's cameras frame about six units either side of the origin; a container reaching
// much further is out of sight, and its pile takes hours to fill.
constexpr float kContainerReach = 20;
// Densities, frictions and damping beyond these make no game, only numbers Box2D copes badly with.
constexpr float kLowestDensity = 0.001f, kHighestDensity = 1000;
constexpr float kHighestFriction = 10;
constexpr float kHighestDamping = 100;
// Each piece set builds its thirteen templates with their pictures at start, about 10 MB a set.
constexpr size_t kMostSets = 24;
// The modes panel shows six rows of three mode buttons.
constexpr size_t kMostModes = 18;
// A mode's name is a caption on a 256-pixel button and the title of the main menu.
constexpr size_t kLongestModeName = 32;
constexpr size_t kLongestSetName = 32;
constexpr float kHighestPush = 10000;
constexpr float kLongestWait = 60;  // seconds

const PieceSetContent& SetNamed(const GameContent& c, const ContentNode& node) {
  std::string name = node.String();
  const PieceSetContent* s = c.FindSet(name);
  if (!s) node.Fail(fmt::format("no piece set named {} in pieces.json", Shown(name)));
  return *s;
}

// Set names key the pieces' pictures and sounds: letters, digits, '_' and '-'.
std::string SetName(const ContentNode& node) {
  std::string name = node.String();
  bool plain = std::all_of(name.begin(), name.end(), [](unsigned char ch) { return std::isalnum(ch) || ch == '_' || ch == '-'; });
  if (name.empty() || name.size() > kLongestSetName || !plain)
    node.Fail(fmt::format("{} is not a set name (1 to {} letters, digits, '_' and '-')", Shown(name), kLongestSetName));
  return name;
}

void ReadPieces(const ContentNode& root, GameContent& c) {
  root.Object({"body", "ragdoll", "sets"});
  ContentNode body =
      root["body"].Object({"radius0", "growthPerSize", "density", "friction", "restitution", "linearDamping", "angularDamping"});
  c.body.radius0 = body["radius0"].Float(kSmallestBodyRadius, 10);
  // Thirteen sizes: the largest is at most 4096 times the smallest.
  c.body.growthPerSize = body["growthPerSize"].Float(1, 2);
  c.body.density = body["density"].Float(kLowestDensity, kHighestDensity);
  // Box2D mixes two frictions as the root of their product: a negative one would make it NaN.
  c.body.friction = body["friction"].Float(0, kHighestFriction);
  // Above 1 every bounce adds energy until the pile explodes.
  c.body.restitution = body["restitution"].Float(0, 1);
  c.body.linearDamping = body["linearDamping"].Float(0, kHighestDamping);
  c.body.angularDamping = body["angularDamping"].Float(0, kHighestDamping);

  ContentNode ragdoll = root["ragdoll"].Object({"partRadius", "partOffset", "partDensity", "limbAngle"});
  // The limbs sit on the piece, in fractions of its radius.
  c.ragdoll.partRadius = ragdoll["partRadius"].Float(0.05f, 1);
  c.ragdoll.partOffset = ragdoll["partOffset"].Float(0, 2);
  c.ragdoll.partDensity = ragdoll["partDensity"].Float(kLowestDensity, kHighestDensity);
  c.ragdoll.limbAngle = ragdoll["limbAngle"].Float(0, 180);
  if (c.ragdoll.partRadius * c.body.radius0 < kSmallestBodyRadius)
    ragdoll["partRadius"].Fail(fmt::format("the smallest piece's limbs would be {:.3g} across, under the {:.3g} a body needs",
                                           2 * c.ragdoll.partRadius * c.body.radius0, 2 * kSmallestBodyRadius));

  static const std::set<std::string> eyeStyles{"dots", "round", "sleepy"};
  for (const ContentNode& item : root["sets"].Items(1, kMostSets, "piece sets")) {
    item.Object({"name", "is3D", "eyesInverse", "eyes", "palette"});
    PieceSetContent s;
    s.name = SetName(item["name"]);
    if (c.FindSet(s.name)) item["name"].Fail(fmt::format("a second set named {}", Shown(s.name)));
    s.is3D = item["is3D"].Bool();
    s.eyesInverse = item.Bool("eyesInverse", false);
    s.eyes = item["eyes"].String();
    if (!eyeStyles.count(s.eyes)) item["eyes"].Fail(fmt::format("{} is not dots, round or sleepy", Shown(s.eyes)));
    for (const ContentNode& colour : item["palette"].Items(kFruitTypeCount, kFruitTypeCount, "colours, one per size"))
      s.palette.push_back(colour.Color());
    c.sets.push_back(std::move(s));
  }
}

void ReadModes(const ContentNode& root, GameContent& c) {
  root.Object({"modes", "fruitsJp"});
  for (const ContentNode& item : root["fruitsJp"].Items(0, kMostModes, "Japanese sets")) {
    item.Object({"set", "spawnable"});
    JpSetContent jp;
    jp.set = SetNamed(c, item["set"]).name;
    jp.spawnable = item.Int("spawnable", 5, 1, kFruitTypeCount);
    c.fruitsJp.push_back(jp);
  }
  int jpCount = static_cast<int>(c.fruitsJp.size());
  // The selected mode defaults to index 7 and the web edition starts in mode 5.
  std::vector<ContentNode> items = root["modes"].Items(8, kMostModes, "modes");
  for (size_t i = 0; i < items.size(); ++i) {
    ContentNode item = items[i].Object({"modeName", "set", "is3d", "isCustom", "jp", "spawnable"});
    ModeContent m;
    m.modeName = item["modeName"].String();
    if (m.modeName.empty() || m.modeName.size() > kLongestModeName)
      item["modeName"].Fail(fmt::format("{} is not a name of 1 to {} characters", Shown(m.modeName), kLongestModeName));
    m.set = SetNamed(c, item["set"]).name;
    m.is3d = item["is3d"].Bool();
    if (c.FindSet(m.set)->is3D != m.is3d)
      item["set"].Fail(fmt::format("set \"{}\" is {} but the mode is not", m.set, m.is3d ? "flat" : "3D"));
    m.isCustom = item.Bool("isCustom", false);
    m.jp = item.Int("jp", 0, 0, jpCount);
    if (m.jp > 0 && c.FindSet(c.fruitsJp[static_cast<size_t>(m.jp - 1)].set)->is3D != m.is3d)
      item["jp"].Fail("the Japanese set and the mode differ in 2D and 3D");
    m.largest = i > 6 ? FruitType::Treispe : FruitType::Unspe;
    m.spawnable = item.Int("spawnable", 5, 1, static_cast<int>(m.largest) + 1);
    c.modes.push_back(std::move(m));
  }
}

// Layer names the laser looks through: each one a layer of the game.
std::vector<std::string> LayerNames(const ContentNode& list) {
  std::vector<std::string> names;
  for (const ContentNode& item : list.Items(0, engine::LayerMask::kLayerCount, "layer names")) {
    std::string name = item.String();
    if (engine::LayerMask::NameToLayer(name) < 0) item.Fail(fmt::format("no layer is named {}", Shown(name)));
    names.push_back(std::move(name));
  }
  return names;
}

void ReadScene(const ContentNode& root, const PieceBodyContent& body, SceneContent& s) {
  root.Object({"physics", "camera", "container", "dropper", "merge", "gameOver"});
  ContentNode physics = root["physics"].Object({"gravity", "fixedDeltaTime"});
  // Down, or the pieces never reach the container's floor.
  s.gravity = physics["gravity"].Float(-kWorldReach, -0.1f);
  // At most a few dozen steps a frame (the frame loop drops the rest), at least 20 a second.
  s.fixedDeltaTime = physics["fixedDeltaTime"].Float(0.001f, 0.05f);

  ContentNode camera = root["camera"].Object({"position", "orthographicSize"});
  // The camera looks along +z at the pieces in the plane z = 0, which must lie inside its view
  // depth (0.3 to 1000 units).
  std::vector<ContentNode> at = camera["position"].Items(3, 3, "coordinates");
  s.cameraPosition = {at[0].Float(-kWorldReach, kWorldReach), at[1].Float(-kWorldReach, kWorldReach),
                      at[2].Float(-500, -1)};
  s.orthographicSize = camera["orthographicSize"].Float(0.5f, kWorldReach);

  ContentNode container = root["container"].Object({"innerHalfWidth", "floorY", "lidY", "wallThickness", "friction"});
  s.innerHalfWidth = container["innerHalfWidth"].Float(0.5f, kContainerReach);
  s.floorY = container["floorY"].Float(-kContainerReach, kContainerReach);
  s.lidY = container["lidY"].Float(-kContainerReach, kContainerReach);
  s.wallThickness = container["wallThickness"].Float(0.05f, 10);
  s.wallFriction = container["friction"].Float(0, kHighestFriction);
  if (s.lidY <= s.floorY) container["lidY"].Fail("must be above floorY");
  // Merges reach the largest size, so it has to fit between the walls and under the lid.
  float largest = 2 * body.Radius(FruitType::Treispe);
  if (largest > 2 * s.innerHalfWidth)
    container["innerHalfWidth"].Fail(
        fmt::format("the container is {:.3g} wide, narrower than the largest piece ({:.3g} across)", 2 * s.innerHalfWidth, largest));
  if (largest > s.lidY - s.floorY)
    container["lidY"].Fail(fmt::format("the container is {:.3g} high, lower than the largest piece ({:.3g} across)",
                                       s.lidY - s.floorY, largest));

  ContentNode dropper = root["dropper"].Object({"spawnDelay", "speed", "spatiu", "layerMaskToIgnore"});
  s.spawnDelay = dropper["spawnDelay"].Float(0, kLongestWait);
  s.speed = dropper["speed"].Float(0.1f, 1000);
  // The dropper travels above the container, not beyond its walls.
  s.spatiu = dropper["spatiu"].Float(0, s.innerHalfWidth);
  s.laserIgnoresLayers = LayerNames(dropper["layerMaskToIgnore"]);

  ContentNode merge = root["merge"].Object({"initialParticlePoolSize", "pushRadius", "minMaxPushMagnitude", "pushMagnitude"});
  s.initialParticlePoolSize = merge["initialParticlePoolSize"].Int(0, 64);
  s.pushRadius = merge["pushRadius"].Float(0, kWorldReach / 2);
  s.minMaxPushMagnitude = merge["minMaxPushMagnitude"].Vec2(0, kHighestPush);
  if (s.minMaxPushMagnitude.x > s.minMaxPushMagnitude.y) merge["minMaxPushMagnitude"].Fail("the first must not exceed the second");
  s.pushMagnitude = merge["pushMagnitude"].Float(0, kHighestPush);

  ContentNode gameOver = root["gameOver"].Object({"deadLineY", "durationThreshold"});
  s.deadLineY = gameOver["deadLineY"].Float(s.floorY, s.lidY);
  s.durationThreshold = gameOver["durationThreshold"].Float(0.1f, kLongestWait);
}

void ReadServices(const ContentNode& root, AdsContent& ads) {
  root.Object({"ads"});
  ContentNode node = root["ads"].Object({"sdkKey", "rewardedAdUnitId"});
  ads.sdkKey = node["sdkKey"].String();
  bool keyForm = std::all_of(ads.sdkKey.begin(), ads.sdkKey.end(), [](unsigned char ch) { return std::isalnum(ch) || ch == '-'; });
  if (ads.sdkKey.size() != 86 || !keyForm) node["sdkKey"].Fail("must be 86 letters, digits and hyphens");
  ads.rewardedAdUnitId = node["rewardedAdUnitId"].String();
  bool unitForm = std::all_of(ads.rewardedAdUnitId.begin(), ads.rewardedAdUnitId.end(),
                              [](unsigned char ch) { return std::isdigit(ch) || (ch >= 'a' && ch <= 'f'); });
  if (ads.rewardedAdUnitId.size() != 16 || !unitForm)
    node["rewardedAdUnitId"].Fail("must be 16 lower-case hexadecimal digits");
}

}  // namespace

const std::vector<std::string>& GameContentFiles() {
  static const std::vector<std::string> names{"pieces.json", "modes.json", "scene.json", "services.json"};
  return names;
}

GameContent ReadGameContent(const ContentFiles& files) {
  GameContent c;
  files.Read("pieces.json", [&](const ContentNode& root) { ReadPieces(root, c); });
  files.Read("modes.json", [&](const ContentNode& root) { ReadModes(root, c); });
  files.Read("scene.json", [&](const ContentNode& root) { ReadScene(root, c.body, c.scene); });
  files.Read("services.json", [&](const ContentNode& root) { ReadServices(root, c.ads); });
  return c;
}

GameContent LoadGameContent(const std::filesystem::path& directory) {
  return ReadGameContent(ContentFiles::FromDirectory(directory, GameContentFiles()));
}

}  // namespace game
