#include "render/color_transform_apply.h"

#include <algorithm>
#include <cmath>

namespace render {
namespace {

inline float clampTo(float v, float hi) {
  v = v < 0.0f ? 0.0f : v;
  return v > hi ? hi : v;
}

inline std::uint32_t toByte(float v) {
  return static_cast<std::uint32_t>(static_cast<int>(v + 0.5f));
}

// The kernels work on blocks of a fixed length: at -O2 GCC only vectorizes loops that need no
// scalar remainder, and a constant trip count guarantees that. The tail goes through a padded
// block.
constexpr std::size_t kBlock = 16;

struct Params {
  float mr, mg, mb;  // colour multipliers
  float kr, kg, kb;  // colour offsets / 255
  bool keepAlpha;
  float alphaOut[256];  // new alpha per old alpha
  float factor[256];    // new alpha / old alpha (unpremultiply and premultiply in one)
};

// Alpha untouched (the usual tint): with A the premultiplied alpha, C' = clamp(C*m + o*A/255,
// 0, A) is exactly premultiply(clamp(unpremultiply(C)*m + o)), with no reciprocal at all.
[[gnu::always_inline]] inline void keepAlphaBlock(const std::uint32_t* __restrict s,
                                                  std::uint32_t* __restrict d, const Params& q) {
  const float mr = q.mr, mg = q.mg, mb = q.mb, kr = q.kr, kg = q.kg, kb = q.kb;
  for (std::size_t i = 0; i < kBlock; ++i) {
    const std::uint32_t p = s[i];
    const float a = static_cast<float>(static_cast<int>(p >> 24));
    const float r = static_cast<float>(static_cast<int>((p >> 16) & 0xFFu));
    const float g = static_cast<float>(static_cast<int>((p >> 8) & 0xFFu));
    const float b = static_cast<float>(static_cast<int>(p & 0xFFu));
    const float rr = clampTo(r * mr + kr * a, a);
    const float gg = clampTo(g * mg + kg * a, a);
    const float bb = clampTo(b * mb + kb * a, a);
    d[i] = (p & 0xFF000000u) | (toByte(rr) << 16) | (toByte(gg) << 8) | toByte(bb);
  }
}

// General case. The new alpha A' depends on the old alpha only, so a table per old alpha holds
// A' and A'/A; the lookups go first into small arrays, the float math follows in a loop of its
// own.
[[gnu::always_inline]] inline void generalBlock(const std::uint32_t* __restrict s,
                                                std::uint32_t* __restrict d, const Params& q) {
  float na[kBlock], fa[kBlock];
  for (std::size_t i = 0; i < kBlock; ++i) {
    const std::uint32_t a = s[i] >> 24;
    na[i] = q.alphaOut[a];
    fa[i] = q.factor[a];
  }
  const float mr = q.mr, mg = q.mg, mb = q.mb, kr = q.kr, kg = q.kg, kb = q.kb;
  for (std::size_t i = 0; i < kBlock; ++i) {
    const std::uint32_t p = s[i];
    const float A = na[i], f = fa[i];
    const float r = static_cast<float>(static_cast<int>((p >> 16) & 0xFFu));
    const float g = static_cast<float>(static_cast<int>((p >> 8) & 0xFFu));
    const float b = static_cast<float>(static_cast<int>(p & 0xFFu));
    const float rr = clampTo(r * (mr * f) + kr * A, A);
    const float gg = clampTo(g * (mg * f) + kg * A, A);
    const float bb = clampTo(b * (mb * f) + kb * A, A);
    d[i] = (toByte(A) << 24) | (toByte(rr) << 16) | (toByte(gg) << 8) | toByte(bb);
  }
}

template <void (*Kernel)(const std::uint32_t* __restrict, std::uint32_t* __restrict, const Params&)>
void run(const std::uint32_t* src, std::uint32_t* dst, std::size_t n, const Params& q) {
  std::uint32_t in[kBlock];
  std::size_t i = 0;
  if (src != dst) {
    for (; i + kBlock <= n; i += kBlock) Kernel(src + i, dst + i, q);
  } else {
    // In place, a copy of each block keeps the kernel's no-alias promise.
    for (; i + kBlock <= n; i += kBlock) {
      std::copy(src + i, src + i + kBlock, in);
      Kernel(in, dst + i, q);
    }
  }
  if (i < n) {
    std::uint32_t out[kBlock];
    std::fill(in, in + kBlock, 0u);
    std::copy(src + i, src + n, in);
    Kernel(in, out, q);
    std::copy(out, out + (n - i), dst + i);
  }
}

}  // namespace

void applyColorTransform(const std::uint32_t* src, std::uint32_t* dst, std::size_t n,
                         const engine::ColorTransform& t) {
  Params q;
  q.mr = static_cast<float>(t.redMultiplier);
  q.mg = static_cast<float>(t.greenMultiplier);
  q.mb = static_cast<float>(t.blueMultiplier);
  q.kr = static_cast<float>(t.redOffset / 255.0);
  q.kg = static_cast<float>(t.greenOffset / 255.0);
  q.kb = static_cast<float>(t.blueOffset / 255.0);
  q.keepAlpha = t.alphaMultiplier == 1.0 && t.alphaOffset == 0.0;
  if (q.keepAlpha) {
    run<keepAlphaBlock>(src, dst, n, q);
    return;
  }
  for (int a = 0; a < 256; ++a) {
    const double na = std::round(std::clamp(a * t.alphaMultiplier + t.alphaOffset, 0.0, 255.0));
    q.alphaOut[a] = static_cast<float>(na);
    q.factor[a] = a == 0 ? 0.0f : static_cast<float>(na / a);
  }
  run<generalBlock>(src, dst, n, q);
}

std::uint32_t transformStraight(std::uint32_t argb, const engine::ColorTransform& t) {
  auto ch = [](std::uint32_t v, double m, double o) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(v * m + o, 0.0, 255.0)));
  };
  return ch(argb >> 24, t.alphaMultiplier, t.alphaOffset) << 24 |
         ch((argb >> 16) & 0xFF, t.redMultiplier, t.redOffset) << 16 |
         ch((argb >> 8) & 0xFF, t.greenMultiplier, t.greenOffset) << 8 |
         ch(argb & 0xFF, t.blueMultiplier, t.blueOffset);
}

std::uint32_t premultiply(std::uint32_t argb) {
  const std::uint32_t a = argb >> 24;
  if (a == 255) return argb;
  auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
  return a << 24 | mul((argb >> 16) & 0xFF) << 16 | mul((argb >> 8) & 0xFF) << 8 | mul(argb & 0xFF);
}

std::uint32_t unpremultiply(std::uint32_t p) {
  const std::uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  auto div = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
  return a << 24 | div((p >> 16) & 0xFF) << 16 | div((p >> 8) & 0xFF) << 8 | div(p & 0xFF);
}

}  // namespace render
