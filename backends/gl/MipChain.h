#pragma once
// The smaller levels of a texture's mipmap chain, made on the CPU. Asking the software driver to
// make them compiles blitting programs, which hold more memory than the levels themselves; the
// filter below is the driver's own, so the levels come out the same.
#include <cstdint>
#include <vector>

namespace backends {

struct MipLevel {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// The level below an RGBA8 image of `width` x `height`: each side halved (rounded down, at least
// one), each pixel read from the larger level at its centre with a linear filter in 256ths.
MipLevel HalveImage(const std::uint8_t* rgba, int width, int height);

}  // namespace backends
