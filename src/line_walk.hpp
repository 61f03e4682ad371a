#pragma once

// The vector walk over line starts, shared by the SSE2 and AVX2 paths. It
// is compiled once for each, in files built for different instruction sets,
// so everything here has internal linkage: the linker must never pick an
// AVX2 copy for a processor without AVX2.

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string_view>

#include "lead_bytes.hpp"

namespace define {
namespace {  // NOLINT(cert-dcl59-cpp,google-build-namespaces): one copy per instruction set

inline bool IsCandidate(std::string_view lines, std::size_t at, const LeadBytes& lead) noexcept {
  return (at == 0 || lines[at - 1] == '\n') && lead.Fits(lines.substr(at));
}

// Positions that follow a newline and whose two bytes fit one of the first
// P patterns, for a vector of them; the second byte only when Second.
// Vec supplies the operations for one vector width.
template <typename Vec, std::size_t P, bool Second>
struct Hits {
  using V = typename Vec::V;

  explicit Hits(const LeadBytes& lead) noexcept {
    for (std::size_t i = 0; i < P; ++i) {
      const LeadPattern pattern = lead.pattern(i);
      patterns[i] = {Vec::Splat(pattern.first.ignore), Vec::Splat(pattern.first.value),
                     Vec::Splat(pattern.second.ignore), Vec::Splat(pattern.second.value)};
    }
  }

  [[gnu::always_inline]] V At(const char* at) const noexcept {
    const V bytes = Vec::Load(at);
    const V next = Second ? Vec::Load(at + 1) : bytes;
    V fits = Fit(0, bytes, next);
    for (std::size_t i = 1; i < P; ++i) {
      fits = Vec::Or(fits, Fit(i, bytes, next));
    }
    return Vec::And(fits, Vec::Eq(Vec::Load(at - 1), Vec::Splat('\n')));
  }

  [[gnu::always_inline]] V Fit(std::size_t i, V bytes, V next) const noexcept {
    const V first = Vec::Eq(Vec::Or(bytes, patterns[i].firstIgnore), patterns[i].firstValue);
    if (!Second) {
      return first;
    }
    return Vec::And(first, Vec::Eq(Vec::Or(next, patterns[i].secondIgnore), patterns[i].secondValue));
  }

  struct Pattern {
    V firstIgnore;
    V firstValue;
    V secondIgnore;
    V secondValue;
  };
  std::array<Pattern, P> patterns{};
};

// The candidates found so far, in a span that the caller gave.
class Found {
 public:
  explicit Found(std::span<std::size_t> room) noexcept : room_(room) {}

  // False, and nothing kept, when there is no more room.
  bool Add(std::size_t at) noexcept {
    if (count_ == room_.size()) {
      return false;
    }
    room_[count_++] = at;
    return true;
  }

  // The positions of the set bits of `mask` (bit 0 stands for `base`)
  // whose line start fits the patterns whole.
  bool AddBits(std::string_view lines, std::size_t base, std::uint64_t mask, const LeadBytes& lead) noexcept {
    for (; mask != 0; mask &= mask - 1) {
      const std::size_t at = base + static_cast<std::size_t>(std::countr_zero(mask));
      if (lead.Fits(lines.substr(at)) && !Add(at)) {
        return false;
      }
    }
    return true;
  }

  [[nodiscard]] std::size_t count() const noexcept { return count_; }

 private:
  std::span<std::size_t> room_;
  std::size_t count_ = 0;
};

// Byte by byte, from `at` to the end of `lines`: for what the vectors leave.
inline void AddRest(std::string_view lines, std::size_t at, const LeadBytes& lead, Found& found) noexcept {
  for (; at < lines.size(); ++at) {
    if (IsCandidate(lines, at, lead) && !found.Add(at)) {
      return;
    }
  }
}

// The compares of `count` vectors from `at` on, ORed together.
template <typename Vec, typename H>
[[gnu::always_inline]] inline typename Vec::V AnyOf(const H& hits, const char* at, std::size_t count) noexcept {
  typename Vec::V any = hits.At(at);
  for (std::size_t i = 1; i < count; ++i) {
    any = Vec::Or(any, hits.At(at + i * Vec::kWidth));
  }
  return any;
}

// Adds the candidates of `count` vectors from `at` on; false when found is
// full.
template <typename Vec, typename H>
bool AddVectors(const H& hits, std::string_view lines, std::size_t at, std::size_t count, const LeadBytes& lead,
                Found& found) noexcept {
  for (std::size_t i = 0; i < count; ++i, at += Vec::kWidth) {
    if (!found.AddBits(lines, at, Vec::Mask(hits.At(lines.data() + at)), lead)) {
      return false;
    }
  }
  return true;
}

// Twenty-four vectors at a time, in four groups of six, tested together, so
// that the loop takes one well-predicted branch per window and does no
// work per line. Few windows hold a candidate: for those the compares of
// each group that has one are made again, vector by vector, since keeping
// them from the test would cost a store of each on every window. What is
// left after the last window goes a vector at a time, and the last few
// bytes one by one.
template <typename Vec, std::size_t P, bool Second>
std::size_t Walk(std::string_view lines, std::size_t from, const LeadBytes& lead,
                 std::span<std::size_t> room) noexcept {
  using V = typename Vec::V;
  constexpr std::size_t kGroup = 6;
  constexpr std::size_t kGroupBytes = kGroup * Vec::kWidth;
  constexpr std::size_t kWindow = 4 * kGroupBytes;
  const Hits<Vec, P, Second> hits(lead);
  Found found(room);
  std::size_t at = from;
  if (at == 0 && !lines.empty()) {
    if (IsCandidate(lines, 0, lead)) {
      found.Add(0);
    }
    at = 1;  // from here on every position has a byte before it
  }
  const auto addGroup = [&](std::size_t group, V any) {
    return !Vec::Any(any) || AddVectors<Vec>(hits, lines, at + group * kGroupBytes, kGroup, lead, found);
  };
  // Invariant: found holds every candidate in [from, at). A vector reads
  // one byte before and one after itself.
  for (; at + kWindow < lines.size(); at += kWindow) {
    const char* window = lines.data() + at;
    const V a = AnyOf<Vec>(hits, window, kGroup);
    const V b = AnyOf<Vec>(hits, window + kGroupBytes, kGroup);
    const V c = AnyOf<Vec>(hits, window + 2 * kGroupBytes, kGroup);
    const V d = AnyOf<Vec>(hits, window + 3 * kGroupBytes, kGroup);
    if (!Vec::Any(Vec::Or(Vec::Or(a, b), Vec::Or(c, d)))) [[likely]] {
      continue;
    }
    if (!addGroup(0, a) || !addGroup(1, b) || !addGroup(2, c) || !addGroup(3, d)) {
      return found.count();
    }
  }
  for (; at + Vec::kWidth < lines.size(); at += Vec::kWidth) {
    if (!AddVectors<Vec>(hits, lines, at, 1, lead, found)) {
      return found.count();
    }
  }
  AddRest(lines, at, lead, found);
  return found.count();
}

// The walk for the number of patterns that the word needs.
template <typename Vec, bool Second>
std::size_t WalkByCount(std::string_view lines, std::size_t from, const LeadBytes& lead,
                        std::span<std::size_t> found) noexcept {
  switch (lead.patternCount()) {
    case 1:
      return Walk<Vec, 1, Second>(lines, from, lead, found);
    case 2:
      return Walk<Vec, 2, Second>(lines, from, lead, found);
    case 3:
      return Walk<Vec, 3, Second>(lines, from, lead, found);
    default:
      return Walk<Vec, 4, Second>(lines, from, lead, found);
  }
}

// The walk for the word: whether vectors test the second byte too, and how
// many patterns.
template <typename Vec>
std::size_t WalkFor(std::string_view lines, std::size_t from, const LeadBytes& lead,
                    std::span<std::size_t> found) noexcept {
  return lead.secondMatters() ? WalkByCount<Vec, true>(lines, from, lead, found)
                              : WalkByCount<Vec, false>(lines, from, lead, found);
}

}  // namespace
}  // namespace define
