#pragma once
#include <cstring>

namespace engine {

// Equal bits, so equal results of the same arithmetic (unlike ==, which takes -0 for 0).
template <class V>
bool SameBits(const V& a, const V& b) {
  return std::memcmp(&a, &b, sizeof(V)) == 0;
}

}  // namespace engine
