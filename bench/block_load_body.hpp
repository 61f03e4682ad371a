#pragma once

// The loading loop for one vector width, included once per instruction set.

#include <cstddef>
#include <cstring>
#include <string_view>

namespace {

// The compiler's own vector types, so that one loop serves every width.
using Bytes16 = unsigned char __attribute__((vector_size(16)));
using Bytes32 = unsigned char __attribute__((vector_size(32)));
using Bytes64 = unsigned char __attribute__((vector_size(64)));

template <typename V>
V Load(const char* at) noexcept {
  V bytes;
  std::memcpy(&bytes, at, sizeof bytes);
  return bytes;
}

template <typename V>
std::size_t OrAllBytes(std::string_view block) noexcept {
  constexpr std::size_t kWidth = sizeof(V);
  constexpr std::size_t kStep = 4 * kWidth;
  V a{};
  V b{};
  V c{};
  V d{};
  std::size_t at = 0;
  // Four chains, so that the loads and not the ORs bound the loop.
  for (; at + kStep <= block.size(); at += kStep) {
    a |= Load<V>(block.data() + at);
    b |= Load<V>(block.data() + at + kWidth);
    c |= Load<V>(block.data() + at + 2 * kWidth);
    d |= Load<V>(block.data() + at + 3 * kWidth);
  }
  const V all = a | b | c | d;
  std::size_t value = 0;
  for (std::size_t i = 0; i < kWidth; ++i) {
    value |= all[i];
  }
  for (; at < block.size(); ++at) {
    value |= static_cast<unsigned char>(block[at]);
  }
  return value;
}

}  // namespace
