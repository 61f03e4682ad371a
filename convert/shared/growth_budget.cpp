/*
 * Keeps running totals of text read and of bytes taken for lines, shared by threads without a
 * lock, and refuses for good once the second passes the bound that the first sets. Text counts
 * only once added, so it has to be added before its lines are taken.
 */
#include "growth_budget.hpp"

#include <limits>

#include "utf8_repair.hpp"

namespace define::convert {

namespace {

constexpr std::size_t kHeadwordShown = 60;

std::string Size(std::uint64_t bytes) {
  constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
  if (bytes >= kGiB && bytes % kGiB == 0)
    return std::to_string(bytes / kGiB) + " GiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

void GrowthBudget::AddText(std::uint64_t bytes) noexcept {
  text_.fetch_add(bytes, std::memory_order_relaxed);
}

bool GrowthBudget::Take(std::uint64_t bytes, std::string_view headword, std::uint64_t place) {
  if (refused_.load(std::memory_order_relaxed))
    return false;
  const std::uint64_t taken = taken_.fetch_add(bytes, std::memory_order_relaxed) + bytes;
  const std::uint64_t text = text_.load(std::memory_order_relaxed);
  const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  // Stops at the largest 64-bit number rather than wrapping round to a small bound. With the
  // default allowance, 1 MiB of text gives 16 MiB + 1 GiB = 1040 MiB.
  const std::uint64_t grown = text > (most - allowance_) / kGrowthFactor ? most : text * kGrowthFactor + allowance_;
  if (taken <= grown)
    return true;
  bool expected = false;
  // Several threads may pass the bound together; the exchange lets just one of them write
  // headword_ and place_.
  if (refused_.compare_exchange_strong(expected, true)) {
    // Its start alone, for a message that the reader quotes as it does
    // all that came from a file.
    headword_.clear();
    AppendRepairedUtf8(headword.substr(0, kHeadwordShown), headword_);
    place_ = place;
  }
  return false;
}

Failure GrowthBudget::Refusal() const {
  return Failure{"the lines made for \"" + headword_ + "\" would take more than " + std::to_string(kGrowthFactor) +
                 " times the " + std::to_string(text_.load()) + " bytes of text read, and " + Size(allowance_) +
                 " more"};
}

}  // namespace define::convert
