#include "line_starts.hpp"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace define {
namespace {

bool IsCandidate(std::string_view lines, std::size_t at, const LeadBytes& lead) noexcept {
  return (at == 0 || lines[at - 1] == '\n') && lead.Has(static_cast<unsigned char>(lines[at]));
}

}  // namespace

std::size_t NextCandidatePortable(std::string_view lines, std::size_t from, const LeadBytes& lead) noexcept {
  std::size_t at = from;
  while (at < lines.size()) {
    if (IsCandidate(lines, at, lead)) {
      return at;
    }
    const void* newline = std::memchr(lines.data() + at, '\n', lines.size() - at);
    if (newline == nullptr) {
      return kNoCandidate;
    }
    at = static_cast<std::size_t>(static_cast<const char*>(newline) - lines.data()) + 1;
  }
  return kNoCandidate;
}

#if defined(__SSE2__)

namespace {

// 16 positions at a time: a bit for each byte that follows a newline and is
// a lead byte. The lead bytes are compared as a fixed four, the unused ones
// repeating the first, so the loop has no inner loop.
class Finder {
 public:
  explicit Finder(const LeadBytes& lead) noexcept
      : newline_(_mm_set1_epi8('\n')),
        high_(_mm_set1_epi8(lead.anyHigh ? static_cast<char>(0x80) : 0)),
        a_(Splat(lead, 0)),
        b_(Splat(lead, 1)),
        c_(Splat(lead, 2)),
        d_(Splat(lead, 3)) {}

  [[nodiscard]] unsigned Hits(const char* at) const noexcept {
    const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at - 1));
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i starts = _mm_cmpeq_epi8(before, newline_);
    const __m128i leads = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, a_), _mm_cmpeq_epi8(bytes, b_)),
                                       _mm_or_si128(_mm_cmpeq_epi8(bytes, c_), _mm_cmpeq_epi8(bytes, d_)));
    const __m128i hits = _mm_and_si128(starts, _mm_or_si128(leads, _mm_and_si128(bytes, high_)));
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
  }

 private:
  static __m128i Splat(const LeadBytes& lead, std::size_t i) noexcept {
    if (lead.count == 0) {
      return _mm_set1_epi8(static_cast<char>(0x80));  // already among the high bytes
    }
    return _mm_set1_epi8(static_cast<char>(lead.few[i < lead.count ? i : 0]));
  }

  __m128i newline_;
  __m128i high_;
  __m128i a_;
  __m128i b_;
  __m128i c_;
  __m128i d_;
};

}  // namespace

std::size_t NextCandidate(std::string_view lines, std::size_t from, const LeadBytes& lead) noexcept {
  if (lead.count > lead.few.size() || (lead.count == 0 && !lead.anyHigh)) {
    return NextCandidatePortable(lines, from, lead);
  }
  std::size_t at = from;
  if (at == 0) {
    if (!lines.empty() && IsCandidate(lines, 0, lead)) {
      return 0;
    }
    at = 1;  // from here on every position has a byte before it
  }
  const Finder finder(lead);
  constexpr std::size_t kWidth = 16;
  // Invariant: no position in [from, at) is a candidate.
  for (; at + kWidth <= lines.size(); at += kWidth) {
    const unsigned hits = finder.Hits(lines.data() + at);
    if (hits != 0) {
      return at + static_cast<std::size_t>(__builtin_ctz(hits));
    }
  }
  for (; at < lines.size(); ++at) {
    if (IsCandidate(lines, at, lead)) {
      return at;
    }
  }
  return kNoCandidate;
}

#else

std::size_t NextCandidate(std::string_view lines, std::size_t from, const LeadBytes& lead) noexcept {
  return NextCandidatePortable(lines, from, lead);
}

#endif

}  // namespace define
