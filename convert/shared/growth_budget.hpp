#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "failure.hpp"

namespace define::convert {

// What the lines of one source may take: kGrowthFactor times the bytes of
// the text it has read so far, and an allowance more. Debian's sources
// grow less than three times; a small file whose index points many words,
// synonyms or forms at one large entry asks for gigabytes, and is refused
// as soon as its lines pass the bound rather than when memory or the disk
// runs out. Safe to use from several threads at once.
inline constexpr std::uint64_t kGrowthFactor = 16;
inline constexpr std::uint64_t kGrowthAllowance = std::uint64_t{1} << 30;

class GrowthBudget {
 public:
  explicit GrowthBudget(std::uint64_t allowance = kGrowthAllowance) noexcept : allowance_(allowance) {}

  // Text read: the lines may take kGrowthFactor times its bytes more.
  void AddText(std::uint64_t bytes) noexcept;

  // Takes `bytes` for lines of `headword` from the entry at `place` (an
  // index line, a word number): false once the lines of the source pass
  // the bound, this and every later call; the first refused is kept.
  bool Take(std::uint64_t bytes, std::string_view headword, std::uint64_t place);

  [[nodiscard]] bool exceeded() const noexcept { return refused_.load(std::memory_order_relaxed); }
  // Once exceeded, read after every thread that took has ended.
  [[nodiscard]] std::uint64_t place() const noexcept { return place_; }
  // Why the source is refused, naming the first headword refused.
  [[nodiscard]] Failure Refusal() const;

 private:
  std::uint64_t allowance_;
  std::atomic<std::uint64_t> text_ = 0;
  std::atomic<std::uint64_t> taken_ = 0;
  std::atomic<bool> refused_ = false;
  std::string headword_;
  std::uint64_t place_ = 0;
};

}  // namespace define::convert
