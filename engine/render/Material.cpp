/*
 * Keeps shader parameters in one table per kind, all written and read through the same two
 * helpers. Since the kinds have separate tables, one name can hold a float and a colour at once,
 * and setting one leaves the other alone.
 */
#include "engine/render/Material.h"

namespace engine {

namespace {

template <class T>
void Put(Material::Table<T>& table, std::string_view property, T value) {
  // The tables compare with std::less<>, so the lookup takes the view as it is; a std::string key
  // is built only the first time a name is set.
  if (auto it = table.find(property); it != table.end()) it->second = std::move(value);
  else table.emplace(std::string(property), std::move(value));
}

template <class T>
T Get(const Material::Table<T>& table, std::string_view property, T absent) {
  // Uses find rather than operator[], so reading an unset name adds no entry that HasProperty
  // would then report.
  auto it = table.find(property);
  return it == table.end() ? absent : it->second;
}

}  // namespace

Material::Material(std::string shader, std::string name) : name(std::move(name)), shader_(std::move(shader)) {}

bool Material::HasProperty(std::string_view property) const {
  return floats_.contains(property) || colors_.contains(property) || vectors_.contains(property) ||
         textures_.contains(property);
}

void Material::SetFloat(std::string_view property, float value) { Put(floats_, property, value); }
void Material::SetColor(std::string_view property, Color value) { Put(colors_, property, value); }
void Material::SetVector(std::string_view property, Vec4 value) { Put(vectors_, property, value); }
// A null texture is stored like any other value, so HasProperty answers true for it afterwards.
void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
  Put(textures_, property, std::move(texture));
}

float Material::GetFloat(std::string_view property) const { return Get(floats_, property, 0.0f); }
Color Material::GetColor(std::string_view property) const { return Get(colors_, property, Color::Clear()); }
Vec4 Material::GetVector(std::string_view property) const { return Get(vectors_, property, Vec4(0.0f)); }
std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
  return Get(textures_, property, std::shared_ptr<Texture>());
}

}  // namespace engine
