#pragma once
// A shader by name with named parameters. A material has the properties it has been given values
// for; backends look the shader up by name and feed it these values. Copying a material makes an
// independent instance (what a renderer's own material is).
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Material {
 public:
  explicit Material(std::string shader, std::string name = {});

  std::string name;
  const std::string& shader() const { return shader_; }

  // Any kind of parameter under this name.
  bool HasProperty(std::string_view property) const;

  void SetFloat(std::string_view property, float value);
  void SetColor(std::string_view property, Color value);
  void SetVector(std::string_view property, Vec4 value);
  void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
  // A parameter never set reads as zero (clear, none).
  float GetFloat(std::string_view property) const;
  Color GetColor(std::string_view property) const;
  Vec4 GetVector(std::string_view property) const;
  std::shared_ptr<Texture> GetTexture(std::string_view property) const;

  // For backends binding the parameters.
  template <class T>
  using Table = std::map<std::string, T, std::less<>>;
  const Table<float>& floats() const { return floats_; }
  const Table<Color>& colors() const { return colors_; }
  const Table<Vec4>& vectors() const { return vectors_; }
  const Table<std::shared_ptr<Texture>>& textures() const { return textures_; }

 private:
  std::string shader_;
  Table<float> floats_;
  Table<Color> colors_;
  Table<Vec4> vectors_;
  Table<std::shared_ptr<Texture>> textures_;
};

}  // namespace engine
