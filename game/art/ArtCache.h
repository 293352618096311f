#pragma once
// What the art functions have made for one owner (the game's assets): every picture and mesh is
// made the first time its key is asked for and shared after that, for as long as the cache
// lives. Nothing painted outlives the cache, so each set of assets paints its own.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace game::art {

class ArtCache {
 public:
  ArtCache() = default;
  ArtCache(const ArtCache&) = delete;
  ArtCache& operator=(const ArtCache&) = delete;

  // The T stored under `key`, made by `make()` when there is none yet.
  template <class T, class Make>
  std::shared_ptr<T> Get(const std::string& key, Make&& make) {
    auto& made = std::get<Made<T>>(made_);
    if (auto it = made.find(key); it != made.end()) return it->second;
    std::shared_ptr<T> fresh = std::forward<Make>(make)();
    return made.emplace(key, std::move(fresh)).first->second;
  }

  // How many pictures and meshes it holds.
  std::size_t size() const {
    return std::apply([](const auto&... made) { return (made.size() + ...); }, made_);
  }

 private:
  template <class T>
  using Made = std::map<std::string, std::shared_ptr<T>>;
  std::tuple<Made<engine::Sprite>, Made<engine::Texture>, Made<engine::Mesh>> made_;
};

}  // namespace game::art
