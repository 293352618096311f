#include "game/content/GameContent.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>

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

void ReadPieces(const ContentNode& root, GameContent& c) {
  ContentNode body = root["body"];
  c.body.radius0 = body["radius0"].Float();
  c.body.growthPerSize = body["growthPerSize"].Float();
  c.body.density = body["density"].Float();
  c.body.friction = body["friction"].Float();
  c.body.restitution = body["restitution"].Float();
  c.body.linearDamping = body["linearDamping"].Float();
  c.body.angularDamping = body["angularDamping"].Float();
  if (c.body.radius0 <= 0) body["radius0"].Fail("must be above 0");
  if (c.body.growthPerSize < 1) body["growthPerSize"].Fail("must be at least 1");
  if (c.body.density <= 0) body["density"].Fail("must be above 0");

  ContentNode ragdoll = root["ragdoll"];
  c.ragdoll.partRadius = ragdoll["partRadius"].Float();
  c.ragdoll.partOffset = ragdoll["partOffset"].Float();
  c.ragdoll.partDensity = ragdoll["partDensity"].Float();
  c.ragdoll.limbAngle = ragdoll["limbAngle"].Float();

  static const std::set<std::string> eyeStyles{"dots", "round", "sleepy"};
  for (const ContentNode& item : root["sets"].Items()) {
    PieceSetContent s;
    s.name = item["name"].String();
    if (c.FindSet(s.name)) item["name"].Fail(fmt::format("a second set named \"{}\"", s.name));
    s.is3D = item["is3D"].Bool();
    s.eyesInverse = item.Bool("eyesInverse", false);
    s.eyes = item["eyes"].String();
    if (!eyeStyles.count(s.eyes)) item["eyes"].Fail(fmt::format("\"{}\" is not dots, round or sleepy", s.eyes));
    ContentNode palette = item["palette"];
    for (const ContentNode& colour : palette.Items()) s.palette.push_back(colour.Color());
    if (s.palette.size() != kFruitTypeCount)
      palette.Fail(fmt::format("needs {} colours, one per size, not {}", kFruitTypeCount, s.palette.size()));
    c.sets.push_back(std::move(s));
  }
  if (c.sets.empty()) root["sets"].Fail("needs at least one set");
}

const PieceSetContent& SetNamed(const GameContent& c, const ContentNode& node) {
  std::string name = node.String();
  const PieceSetContent* s = c.FindSet(name);
  if (!s) node.Fail(fmt::format("no piece set named \"{}\" in pieces.json", name));
  return *s;
}

void ReadModes(const ContentNode& root, GameContent& c) {
  for (const ContentNode& item : root["fruitsJp"].Items()) {
    JpSetContent jp;
    jp.set = SetNamed(c, item["set"]).name;
    jp.spawnable = item.Int("spawnable", 5, 1, kFruitTypeCount);
    c.fruitsJp.push_back(jp);
  }
  int jpCount = static_cast<int>(c.fruitsJp.size());
  std::vector<ContentNode> items = root["modes"].Items();
  for (size_t i = 0; i < items.size(); ++i) {
    const ContentNode& item = items[i];
    ModeContent m;
    m.modeName = item["modeName"].String();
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
  // The selected mode defaults to index 7 and the web edition starts in mode 5.
  if (c.modes.size() < 8) root["modes"].Fail(fmt::format("needs at least 8 modes, not {}", c.modes.size()));
}

void ReadScene(const ContentNode& root, SceneContent& s) {
  ContentNode physics = root["physics"];
  s.gravity = physics["gravity"].Float();
  s.fixedDeltaTime = physics["fixedDeltaTime"].Float();
  if (s.fixedDeltaTime <= 0 || s.fixedDeltaTime > 0.05f) physics["fixedDeltaTime"].Fail("must be in 0..0.05 seconds");

  ContentNode camera = root["camera"];
  s.cameraPosition = camera["position"].Vec3();
  s.orthographicSize = camera["orthographicSize"].Float();

  ContentNode container = root["container"];
  s.innerHalfWidth = container["innerHalfWidth"].Float();
  s.floorY = container["floorY"].Float();
  s.lidY = container["lidY"].Float();
  s.wallThickness = container["wallThickness"].Float();
  s.wallFriction = container["friction"].Float();
  if (s.innerHalfWidth <= 0) container["innerHalfWidth"].Fail("must be above 0");
  if (s.lidY <= s.floorY) container["lidY"].Fail("must be above floorY");
  if (s.wallThickness <= 0) container["wallThickness"].Fail("must be above 0");

  ContentNode dropper = root["dropper"];
  s.spawnDelay = dropper["spawnDelay"].Float();
  s.speed = dropper["speed"].Float();
  s.spatiu = dropper["spatiu"].Float();
  s.laserIgnoresLayers = dropper["layerMaskToIgnore"].Strings();
  if (s.spawnDelay < 0) dropper["spawnDelay"].Fail("must not be negative");

  ContentNode merge = root["merge"];
  s.initialParticlePoolSize = merge["initialParticlePoolSize"].Int(0, 64);
  s.pushRadius = merge["pushRadius"].Float();
  s.minMaxPushMagnitude = merge["minMaxPushMagnitude"].Vec2();
  s.pushMagnitude = merge["pushMagnitude"].Float();

  ContentNode gameOver = root["gameOver"];
  s.deadLineY = gameOver["deadLineY"].Float();
  s.durationThreshold = gameOver["durationThreshold"].Float();
  if (s.durationThreshold <= 0) gameOver["durationThreshold"].Fail("must be above 0");
}

void ReadServices(const ContentNode& root, AdsContent& ads) {
  ContentNode node = root["ads"];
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

GameContent LoadGameContent(const std::filesystem::path& directory) {
  GameContent c;
  ReadPieces(ContentNode::Load(directory / "pieces.json"), c);
  ReadModes(ContentNode::Load(directory / "modes.json"), c);
  ReadScene(ContentNode::Load(directory / "scene.json"), c.scene);
  ReadServices(ContentNode::Load(directory / "services.json"), c.ads);
  return c;
}

}  // namespace game
