/*
 * Maps layer names to numbers and bits by searching a small fixed table; a failed lookup yields
 * -1, an empty name or an empty mask.
 */
#include "engine/physics/LayerMask.h"

#include <array>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr std::array<std::pair<int, std::string_view>, 3> kLayerNames{{
    {0, "Default"},
    {1, "Walls"},
    {2, "Pieces"},
}};
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  for (auto& [layer, layerName] : kLayerNames)
    if (layerName == name) return layer;
  return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
  for (auto& [number, layerName] : kLayerNames)
    if (number == layer) return layerName;
  return {};
}

std::uint32_t LayerMask::Bit(int layer) {
  // Layer 2 gives 4; layer 32 gives 1, as shifting a 32-bit value by 32 is undefined.
  return layer >= 0 && layer < kLayerCount ? std::uint32_t{1} << layer : std::uint32_t{1};
}

std::uint32_t LayerMask::MaskOf(std::string_view name) {
  int layer = NameToLayer(name);
  if (layer < 0) {
    Log::Warning("LayerMask: no layer is named '{}'", name);
    // Zero leaves the other names' bits in GetMask unchanged.
    return 0;
  }
  return Bit(layer);
}

}  // namespace engine
