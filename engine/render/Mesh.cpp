#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// A latitude-longitude surface: one row of vertices per entry of `rows` (polar angle from +y,
// vertical offset), `segments` + 1 columns so the seam gets its own texture coordinates.
struct Row {
  float theta;
  float yOffset;
};

std::shared_ptr<Mesh> LatLong(std::string name, const std::vector<Row>& rows, int segments, float radius) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = std::move(name);
  mesh->closed = true;
  const float pi = std::numbers::pi_v<float>;
  float top = rows.front().yOffset + radius;
  float height = top - (rows.back().yOffset - radius);
  for (const Row& row : rows) {
    for (int j = 0; j <= segments; ++j) {
      float phi = 2 * pi * static_cast<float>(j) / static_cast<float>(segments);
      Vec3 n(std::sin(row.theta) * std::cos(phi), std::cos(row.theta), std::sin(row.theta) * std::sin(phi));
      Vec3 p = n * radius + Vec3(0, row.yOffset, 0);
      mesh->vertices.push_back(p);
      mesh->normals.push_back(n);
      mesh->uv.emplace_back(static_cast<float>(j) / static_cast<float>(segments), (p.y - (top - height)) / height);
    }
  }
  auto at = [segments](size_t row, int column) {
    return static_cast<std::uint32_t>(row * static_cast<size_t>(segments + 1) + static_cast<size_t>(column));
  };
  for (size_t i = 0; i + 1 < rows.size(); ++i) {
    for (int j = 0; j < segments; ++j) {
      // Going down a row and along the seam direction: (along, down) faces outward.
      std::uint32_t a = at(i, j), b = at(i + 1, j), c = at(i, j + 1), d = at(i + 1, j + 1);
      if (rows[i].theta > 0) mesh->triangles.insert(mesh->triangles.end(), {a, c, b});
      if (rows[i + 1].theta < pi) mesh->triangles.insert(mesh->triangles.end(), {c, d, b});
    }
  }
  return mesh;
}

}  // namespace

Bounds Mesh::bounds() const {
  if (vertices.empty()) return {};
  Vec3 lo = vertices.front(), hi = vertices.front();
  for (Vec3 v : vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  return Bounds::FromMinMax(lo, hi);
}

std::shared_ptr<Mesh> Mesh::Sphere(int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<Row> rows;
  for (int i = 0; i <= rings; ++i)
    rows.push_back({std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(rings), 0.0f});
  return LatLong("Sphere", rows, segments, 0.5f);
}

std::shared_ptr<Mesh> Mesh::Capsule(int segments, int capRings) {
  segments = std::max(segments, 3);
  capRings = std::max(capRings, 1);
  // Two half spheres pulled 0.5 apart; the rows on either side of the equator make the side wall.
  const float halfPi = std::numbers::pi_v<float> / 2;
  std::vector<Row> rows;
  for (int i = 0; i <= capRings; ++i) rows.push_back({halfPi * static_cast<float>(i) / static_cast<float>(capRings), 0.5f});
  for (int i = 0; i <= capRings; ++i)
    rows.push_back({halfPi + halfPi * static_cast<float>(i) / static_cast<float>(capRings), -0.5f});
  return LatLong("Capsule", rows, segments, 0.5f);
}

std::shared_ptr<Mesh> Mesh::Box() {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Box";
  mesh->closed = true;
  const Vec3 faceNormals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (Vec3 n : faceNormals) {
    // Any u across the face, v = n x u, so u x v = n and the corners below wind outward.
    Vec3 u = std::abs(n.y) > 0 ? Vec3(1, 0, 0) : glm::cross(Vec3(0, 1, 0), n);
    Vec3 v = glm::cross(n, u);
    auto first = static_cast<std::uint32_t>(mesh->vertices.size());
    const Vec2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (Vec2 k : corners) {
      mesh->vertices.push_back(0.5f * (n + k.x * u + k.y * v));
      mesh->normals.push_back(n);
      mesh->uv.push_back((k + 1.0f) * 0.5f);
    }
    mesh->triangles.insert(mesh->triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  }
  return mesh;
}

std::shared_ptr<Mesh> Mesh::Quad() {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Quad";
  mesh->vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
  mesh->normals.assign(4, Vec3(0, 0, -1));
  mesh->uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  mesh->triangles = {0, 2, 3, 0, 3, 1};
  return mesh;
}

}  // namespace engine
