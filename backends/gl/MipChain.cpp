#include "backends/gl/MipChain.h"

#include <algorithm>

namespace backends {

namespace {

// Where a pixel of the smaller level reads the larger one along a side: the two texels either
// side of its centre and the weight of the second, in 256ths.
struct Tap {
  int first;
  int second;
  int weight;
};

std::vector<Tap> Taps(int from, int to) {
  std::vector<Tap> taps(static_cast<size_t>(to));
  for (int i = 0; i < to; ++i) {
    // The centre of pixel i, (i + 1/2) * from / to larger texels, in 256ths to the nearest, less
    // the half texel from a texel's corner to its centre.
    std::int64_t twice = (2 * i + 1) * static_cast<std::int64_t>(from) * 256;
    int fixed = static_cast<int>((twice + to) / (2 * static_cast<std::int64_t>(to))) - 128;
    int first = fixed >> 8;
    taps[static_cast<size_t>(i)] = {std::clamp(first, 0, from - 1), std::clamp(first + 1, 0, from - 1), fixed & 0xff};
  }
  return taps;
}

// a + (b - a) * weight / 256, to the nearest.
int Lerp(int a, int b, int weight) { return a + ((weight * (b - a) + 128) >> 8); }

}  // namespace

MipLevel HalveImage(const std::uint8_t* rgba, int width, int height) {
  MipLevel level;
  level.width = std::max(width / 2, 1);
  level.height = std::max(height / 2, 1);
  level.rgba.resize(static_cast<size_t>(level.width) * static_cast<size_t>(level.height) * 4);
  const std::vector<Tap> across = Taps(width, level.width), up = Taps(height, level.height);
  auto row = [&](int y) { return rgba + static_cast<size_t>(y) * static_cast<size_t>(width) * 4; };
  std::uint8_t* out = level.rgba.data();
  for (const Tap& v : up) {
    const std::uint8_t *below = row(v.first), *above = row(v.second);
    for (const Tap& h : across)
      for (size_t c = 0; c < 4; ++c) {
        size_t a = static_cast<size_t>(h.first) * 4 + c, b = static_cast<size_t>(h.second) * 4 + c;
        int low = Lerp(below[a], below[b], h.weight), high = Lerp(above[a], above[b], h.weight);
        *out++ = static_cast<std::uint8_t>(Lerp(low, high, v.weight));
      }
  }
  return level;
}

}  // namespace backends
