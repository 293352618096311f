#pragma once
// Physics layers by name. An object's layer is GameObject::layer (0..31); a layer mask has bit n
// set for layer n. The names are the project's fixed table.
#include <cstdint>
#include <string_view>

namespace engine {

class LayerMask {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr std::uint32_t kEverything = 0xFFFFFFFFu;

  // The layer with this name, or -1 when none has it.
  static int NameToLayer(std::string_view name);
  // The name of a layer; empty for an unnamed or out-of-range one.
  static std::string_view LayerToName(int layer);
  // The mask of the named layers: GetMask("Walls", "Pieces"). An unknown name adds nothing and
  // logs a warning.
  template <class... Names>
  static std::uint32_t GetMask(const Names&... names) {
    return (std::uint32_t{0} | ... | MaskOf(std::string_view(names)));
  }

  // Bit of an object's layer; a layer outside 0..31 counts as Default.
  static std::uint32_t Bit(int layer);

 private:
  static std::uint32_t MaskOf(std::string_view name);
};

}  // namespace engine
