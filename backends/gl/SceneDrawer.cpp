#include "backends/gl/SceneDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace backends {

namespace {

using engine::Vec2;
using engine::Vec3;

// A soft round dot, what particles without a texture of their own look like.
std::shared_ptr<engine::Texture> MakeParticleDot() {
  constexpr int kSize = 32;
  std::vector<std::uint8_t> rgba(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float dx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1, dy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
      float r = std::sqrt(dx * dx + dy * dy);
      float a = std::clamp(1.0f - r, 0.0f, 1.0f);
      std::uint8_t* p = &rgba[static_cast<size_t>((y * kSize + x) * 4)];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(std::pow(a, 0.7f) * 255.0f);
    }
  auto texture = std::make_shared<engine::Texture>("particle dot", kSize, kSize);
  texture->SetPixels(std::move(rgba));
  return texture;
}

bool IsOpaque(const MaterialShader& shader, const engine::Material* material) {
  if (shader.transparent) return false;
  return !material || !material->colors().contains("_Color") || material->GetColor("_Color").a >= 0.999f;
}

float ViewDistance(const engine::Camera& camera, Vec3 point) {
  const engine::Transform& t = *camera.transform();
  return glm::dot(point - t.position(), t.forward());
}

Vec3 ToWorld(const engine::Mat4& m, Vec3 p) { return Vec3(m * engine::Vec4(p, 1.0f)); }

// Texels this far outside the painted part still reach the picture through filtering and the
// smaller mipmap levels of a sprite drawn at an eighth of its size or more.
constexpr float kFilterReach = 16.0f;

// Narrows a sprite's texels, and its quad with them, to the part of the texture that is painted
// (with the filters' reach around it): the transparent margins of a picture, often most of its
// square, would cost the shading of every pixel they cover and change none. False when nothing
// of the sprite is painted.
bool TrimToPainted(const PaintedBox& painted, bool flipX, bool flipY, engine::Rect& texels, engine::Rect& local) {
  if (painted.empty() || texels.width <= 0 || texels.height <= 0) return false;
  // The kept span of each axis as fractions of the sprite's texels, then of its quad.
  auto keep = [](float start, float length, int paintedStart, int paintedEnd) {
    return Vec2(std::clamp((static_cast<float>(paintedStart) - kFilterReach - start) / length, 0.0f, 1.0f),
                std::clamp((static_cast<float>(paintedEnd) + kFilterReach - start) / length, 0.0f, 1.0f));
  };
  Vec2 kx = keep(texels.x, texels.width, painted.x0, painted.x1);
  Vec2 ky = keep(texels.y, texels.height, painted.y0, painted.y1);
  if (kx.y <= kx.x || ky.y <= ky.x) return false;
  // A flipped axis shows the texture's far end at the quad's near side.
  Vec2 qx = flipX ? Vec2(1.0f - kx.y, 1.0f - kx.x) : kx, qy = flipY ? Vec2(1.0f - ky.y, 1.0f - ky.x) : ky;
  texels = {texels.x + kx.x * texels.width, texels.y + ky.x * texels.height, (kx.y - kx.x) * texels.width,
            (ky.y - ky.x) * texels.height};
  local = {local.x + qx.x * local.width, local.y + qy.x * local.height, (qx.y - qx.x) * local.width,
           (qy.y - qy.x) * local.height};
  return true;
}

}  // namespace

SceneDrawer::SceneDrawer(ShaderLibrary& shaders, GpuCache& cache)
    : shaders_(shaders), cache_(cache), particleDot_(MakeParticleDot()) {}

void SceneDrawer::CollectRenderers() {
  renderers_.clear();
  hasMeshes_ = false;
  if (!engine::Runtime::HasCurrent()) return;
  engine::Runtime::Current().scenes().ForEachRoot([&](engine::GameObject& root) {
    root.VisitTree(false, [&](const engine::GameObject& object) {
      for (const auto& component : object.components())
        if (auto* r = dynamic_cast<engine::Renderer*>(component.get()); r && r->enabled()) {
          renderers_.push_back(r);
          hasMeshes_ = hasMeshes_ || dynamic_cast<engine::MeshRenderer*>(r);
        }
      return true;
    });
  });
}

SceneDrawer::Item SceneDrawer::Describe(engine::Renderer& renderer, size_t sceneOrder, const engine::Camera& camera) {
  const engine::Material* material = renderer.drawMaterial().get();
  Item item{&renderer, Kind::Sprite, nullptr, cache_.whiteTexture(), {}, 0, sceneOrder};
  std::shared_ptr<engine::Texture> materialTexture = material ? material->GetTexture("_MainTex") : nullptr;
  if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(&renderer)) {
    item.kind = Kind::Sprite;
    item.shader = material ? &shaders_.Find(material->shader()) : &shaders_.sprite();
    if (sprite->sprite) item.texture = cache_.Texture(sprite->sprite->texture());
  } else if (auto* mesh = dynamic_cast<engine::MeshRenderer*>(&renderer)) {
    item.kind = Kind::Mesh;
    item.shader = material ? &shaders_.Find(material->shader()) : &shaders_.standard();
    if (materialTexture) item.texture = cache_.Texture(materialTexture);
    // The box the GPU copy was made with, kept with it: the mesh's own walks every vertex.
    if (mesh->mesh && !mesh->mesh->triangles.empty())
      item.bounds = engine::TransformBounds(renderer.transform()->localToWorldMatrix(), cache_.Mesh(mesh->mesh).bounds);
    else
      item.bounds = renderer.bounds();
  } else if (dynamic_cast<engine::LineRenderer*>(&renderer)) {
    item.kind = Kind::Line;
    item.shader = material ? &shaders_.Find(material->shader()) : &shaders_.sprite();
    if (materialTexture) item.texture = cache_.Texture(materialTexture);
  } else {
    item.kind = Kind::Particles;
    item.shader = material ? &shaders_.Find(material->shader()) : &shaders_.sprite();
    item.texture = cache_.Texture(materialTexture ? materialTexture : particleDot_);
  }
  if (item.kind != Kind::Mesh) item.bounds = renderer.bounds();
  item.distance = ViewDistance(camera, item.bounds.center);
  return item;
}

bool SceneDrawer::OutsideView(const Item& item, const engine::Mat4& viewProjection) {
  if (item.kind != Kind::Mesh && item.kind != Kind::Sprite) return false;
  // The box is out when all its corners lie beyond one and the same plane of the clip volume.
  Vec3 lo = item.bounds.min(), hi = item.bounds.max();
  unsigned outsideAll = 0x3F;
  for (int i = 0; i < 8 && outsideAll; ++i) {
    engine::Vec4 c = viewProjection * engine::Vec4((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z, 1.0f);
    unsigned outside = (c.x < -c.w ? 1u : 0u) | (c.x > c.w ? 2u : 0u) | (c.y < -c.w ? 4u : 0u) | (c.y > c.w ? 8u : 0u) |
                       (c.z < -c.w ? 16u : 0u) | (c.z > c.w ? 32u : 0u);
    outsideAll &= outside;
  }
  return outsideAll != 0;
}

void SceneDrawer::AddQuads(Item& item, const engine::Camera& camera) {
  item.firstQuad = stream_.quadCount();
  const engine::Transform& t = *item.renderer->transform();
  switch (item.kind) {
    case Kind::Sprite: {
      auto& r = static_cast<engine::SpriteRenderer&>(*item.renderer);
      if (!r.sprite) break;
      const engine::Sprite& s = *r.sprite;
      engine::Mat4 m = t.localToWorldMatrix();
      float tw = s.texture() ? static_cast<float>(s.texture()->width()) : 1.0f;
      float th = s.texture() ? static_cast<float>(s.texture()->height()) : 1.0f;
      engine::Rect texels = s.rect();
      engine::Rect local = s.localRect();
      if (s.texture() && !TrimToPainted(cache_.Painted(*s.texture()), r.flipX, r.flipY, texels, local)) break;
      Vec2 uvMin(texels.x / tw, texels.y / th), uvMax((texels.x + texels.width) / tw, (texels.y + texels.height) / th);
      if (r.flipX) std::swap(uvMin.x, uvMax.x);
      if (r.flipY) std::swap(uvMin.y, uvMax.y);
      std::array<Vec3, 4> corners = {ToWorld(m, {local.x, local.y, 0}), ToWorld(m, {local.x, local.y + local.height, 0}),
                                     ToWorld(m, {local.x + local.width, local.y + local.height, 0}),
                                     ToWorld(m, {local.x + local.width, local.y, 0})};
      stream_.Add(MakeQuad(corners, uvMin, uvMax, r.color, t.rotation() * Vec3(0, 0, -1)));
      break;
    }
    case Kind::Line: {
      auto& r = static_cast<engine::LineRenderer&>(*item.renderer);
      const auto& points = r.positions();
      if (points.size() < 2) break;
      std::vector<Vec3> world(points.size());
      for (size_t i = 0; i < points.size(); ++i) world[i] = r.useWorldSpace ? points[i] : t.TransformPoint(points[i]);
      Vec3 toCamera = -camera.transform()->forward();
      // One offset per point: the mean of the sides of the segments meeting there.
      std::vector<Vec3> side(world.size(), Vec3(0));
      for (size_t i = 0; i + 1 < world.size(); ++i) {
        Vec3 d = world[i + 1] - world[i];
        if (glm::length(d) < 1e-6f) continue;
        Vec3 s = glm::cross(glm::normalize(d), toCamera);
        if (glm::length(s) < 1e-6f) continue;
        s = glm::normalize(s);
        side[i] += s;
        side[i + 1] += s;
      }
      float half = r.width * 0.5f;
      for (Vec3& s : side) s = glm::length(s) > 1e-6f ? glm::normalize(s) * half : Vec3(0);
      float along = 0;
      for (size_t i = 0; i + 1 < world.size(); ++i) {
        float length = glm::length(world[i + 1] - world[i]);
        std::array<Vec3, 4> corners = {world[i] - side[i], world[i] + side[i], world[i + 1] + side[i + 1],
                                       world[i + 1] - side[i + 1]};
        stream_.Add(MakeQuad(corners, {along, 0}, {along + length, 1}, r.color, -toCamera));
        along += length;
      }
      break;
    }
    case Kind::Particles: {
      auto& r = static_cast<engine::ParticleSystem&>(*item.renderer);
      int count = r.GetParticles(particles_);
      bool local = r.simulationSpace == engine::ParticleSimulationSpace::Local;
      engine::Mat4 m = t.localToWorldMatrix();
      Vec3 right = camera.transform()->right(), up = camera.transform()->up();
      Vec3 facing = -camera.transform()->forward();
      for (int i = 0; i < count; ++i) {
        const engine::Particle& p = particles_[static_cast<size_t>(i)];
        Vec3 at = local ? ToWorld(m, p.position) : p.position;
        // Particles fade and shrink over the last third of their lives instead of popping out.
        float life = p.startLifetime > 0 ? std::clamp(p.remainingLifetime / p.startLifetime, 0.0f, 1.0f) : 1.0f;
        float fade = std::clamp(life * 3.0f, 0.0f, 1.0f);
        float half = p.size * 0.5f * (0.6f + 0.4f * fade);
        Vec3 rx = right * half, ry = up * half;
        engine::Color c = p.color.WithAlpha(p.color.a * fade);
        stream_.Add(MakeQuad({at - rx - ry, at - rx + ry, at + rx + ry, at + rx - ry}, {0, 0}, {1, 1}, c, facing));
      }
      break;
    }
    case Kind::Mesh:
      break;
  }
  item.quadCount = stream_.quadCount() - item.firstQuad;
}

void SceneDrawer::DrawMesh(const Item& item, const FrameUniforms& frame) {
  auto& r = static_cast<engine::MeshRenderer&>(*item.renderer);
  if (!r.mesh || r.mesh->triangles.empty()) return;
  const GpuMesh& gpu = cache_.Mesh(r.mesh);
  shaders_.Bind(*item.shader, frame, r.drawMaterial().get(), item.texture, cache_);
  const engine::Mat4 model = r.transform()->localToWorldMatrix();
  ShaderLibrary::SetModel(*item.shader, model);
  // The far side of a closed mesh is hidden behind its near side: shading it first would be
  // fill spent twice. The camera's left-handed view turns the outward winding clockwise on
  // screen; a mirroring transform turns it back.
  if (r.mesh->closed) {
    glEnable(GL_CULL_FACE);
    glFrontFace(glm::determinant(glm::mat3(model)) < 0 ? GL_CCW : GL_CW);
  }
  glBindVertexArray(gpu.vao);
  glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
}

void SceneDrawer::Draw(const engine::Camera& camera, const FrameUniforms& frame) {
  opaque_.clear();
  transparent_.clear();
  stream_.Clear();
  for (size_t i = 0; i < renderers_.size(); ++i) {
    Item item = Describe(*renderers_[i], i, camera);
    if (OutsideView(item, frame.viewProjection)) continue;
    if (item.kind == Kind::Mesh && IsOpaque(*item.shader, renderers_[i]->drawMaterial().get())) opaque_.push_back(item);
    else transparent_.push_back(item);
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  // Near to far, so the depth test spares the shading of what is hidden. Each solid leaves a
  // mark of its own in the alpha channel, below the clear's full alpha, and nothing drawn later
  // changes it: where neighbouring pixels hold different marks is the edge of a solid, which the
  // finishing pass smooths.
  std::stable_sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) { return a.distance < b.distance; });
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_CONSTANT_ALPHA, GL_ZERO);
  for (size_t i = 0; i < opaque_.size(); ++i) {
    glBlendColor(0, 0, 0, static_cast<float>(i % 254) / 255.0f);
    DrawMesh(opaque_[i], frame);
  }

  // Back to front within a sorting order; scene order keeps equal distances stable.
  std::stable_sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) {
    if (a.renderer->sortingOrder != b.renderer->sortingOrder) return a.renderer->sortingOrder < b.renderer->sortingOrder;
    if (std::abs(a.distance - b.distance) > 1e-4f) return a.distance > b.distance;
    return a.sceneOrder < b.sceneOrder;
  });
  for (Item& item : transparent_)
    if (item.kind != Kind::Mesh) AddQuads(item, camera);
  stream_.Upload();

  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glDepthMask(GL_FALSE);
  const engine::Mat4 identity(1.0f);
  for (size_t i = 0; i < transparent_.size();) {
    const Item& first = transparent_[i];
    if (first.kind == Kind::Mesh) {
      DrawMesh(first, frame);
      ++i;
      continue;
    }
    // Neighbours with the same shader, material and texture go in one draw.
    size_t end = i + 1, quads = first.quadCount;
    const engine::Material* material = first.renderer->drawMaterial().get();
    while (end < transparent_.size() && transparent_[end].kind != Kind::Mesh &&
           transparent_[end].shader == first.shader && transparent_[end].texture == first.texture &&
           transparent_[end].renderer->drawMaterial().get() == material) {
      quads += transparent_[end].quadCount;
      ++end;
    }
    if (quads > 0) {
      shaders_.Bind(*first.shader, frame, material, first.texture, cache_);
      ShaderLibrary::SetModel(*first.shader, identity);
      stream_.Draw(first.firstQuad, quads);
    }
    i = end;
  }
  glDepthMask(GL_TRUE);
}

}  // namespace backends
