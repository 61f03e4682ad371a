#include "gcide_escapes.hpp"

#include <algorithm>
#include <array>

namespace define::convert {

namespace {

// Written by hand from a survey of every bracketed token in dict-gcide
// 0.53 (gcide.dict.dz): the accents as they stand before or after their
// letter, the ligatures, the marks of Webster's pronunciation key, the
// Greek letters and the few signs. Where Webster's key has no character of
// its own, the letter takes a combining mark (a̤ for "all", ṳ for "rude").
// Brackets holding words, sources or references ([Obs.], [PJC], [2]) are
// text, not escapes. Sorted by name, as the search needs; a test checks.
constexpr std::array kEscapes = std::to_array<Escape>({
    {"\"a", "ä"},      {"\"e", "ë"},      {"\"i", "ï"},       {"\"o", "ö"},      {"\"u", "ü"},      {"\"y", "ÿ"},
    {"'A", "Á"},       {"'E", "É"},       {"'a", "á"},        {"'e", "é"},       {"'i", "í"},       {"'o", "ó"},
    {"'u", "ú"},       {"'y", "ý"},       {"*a", "å"},        {"*u", "ů"},       {",c", "ç"},       {"-a", "a̱"},
    {"-e", "e̱"},       {"-i", "i̱"},       {"-o", "o̱"},        {"-u", "u̱"},       {".a", "ȧ"},       {".c", "ċ"},
    {".h", "ḥ"},       {".m", "ṃ"},       {".n", "ṇ"},        {".r", "ṛ"},       {".t", "ṭ"},       {".u", "ụ"},
    {".z", "ẓ"},       {"=O", "Ō"},       {"=a", "ā"},        {"=ae", "ǣ"},      {"=e", "ē"},       {"=i", "ī"},
    {"=o", "ō"},       {"=oo", "o͞o"},     {"=u", "ū"},        {"=y", "ȳ"},       {"AE", "Æ"},       {"Alpha", "Α"},
    {"Beta", "Β"},     {"Chi", "Χ"},      {"Delta", "Δ"},     {"Epsilon", "Ε"},  {"Eta", "Η"},      {"Gamma", "Γ"},
    {"Iota", "Ι"},     {"Kappa", "Κ"},    {"Lambda", "Λ"},    {"Mu", "Μ"},       {"Nu", "Ν"},       {"OE", "Œ"},
    {"Omega", "Ω"},    {"Omicron", "Ο"},  {"Phi", "Φ"},       {"Pi", "Π"},       {"Psi", "Ψ"},      {"RHO", "Ρ"},
    {"Rho", "Ρ"},      {"Sigma", "Σ"},    {"Tau", "Τ"},       {"Theta", "Θ"},    {"Upsilon", "Υ"},  {"Xi", "Ξ"},
    {"Zeta", "Ζ"},     {"^a", "â"},       {"^e", "ê"},        {"^i", "î"},       {"^o", "ô"},       {"^u", "û"},
    {"`a", "à"},       {"`e", "è"},       {"`i", "ì"},        {"`o", "ò"},       {"`u", "ù"},       {"a^", "ă"},
    {"add", "a̤"},      {"ae", "æ"},       {"alpha", "α"},     {"asl", "ạ"},      {"asper", "῾"},    {"asterism", "⁂"},
    {"aum", "ä"},      {"bar", "|"},      {"beta", "β"},      {"bprime", "″"},   {"breve", "˘"},    {"cacute", "ć"},
    {"ccaron", "č"},   {"chi", "χ"},      {"colret", " | "},  {"crescent", "⏑"}, {"cuberoot", "∛"}, {"dag", "†"},
    {"dagger", "†"},   {"deg", "°"},      {"dele", "₰"},      {"delta", "δ"},    {"digamma", "ϝ"},  {"div", "÷"},
    {"divby", "÷"},    {"dot", "ȧ"},      {"downslur", "⌢"},  {"dsdot", "ḍ"},    {"e^", "ĕ"},       {"epsilon", "ε"},
    {"eta", "η"},      {"eth", "ð"},      {"ffllig", "ﬄ"},    {"filig", "ﬁ"},    {"flat", "♭"},     {"fllig", "ﬂ"},
    {"frac19", "1⁄9"}, {"frac37", "3⁄7"}, {"frac43", "4⁄3"},  {"frac67", "6⁄7"}, {"gamma", "γ"},    {"hand", "☞"},
    {"i^", "ĭ"},       {"imac", "ī"},     {"iota", "ι"},      {"kappa", "κ"},    {"lambda", "λ"},   {"ldqo", "“"},
    {"lsdot", "ḷ"},    {"mdot", "ṁ"},     {"middot", "·"},    {"min", "′"},      {"mtil", "m̃"},     {"mu", "μ"},
    {"nabla", "∇"},    {"natural", "♮"},  {"nbsp", "\u00A0"}, {"ncir", "n̂"},     {"ng", "ṉ"},       {"nu", "ν"},
    {"o^", "ŏ"},       {"oe", "œ"},       {"omega", "ω"},     {"omicron", "ο"},  {"oo^", "o͝o"},     {"ounceap", "℥"},
    {"para", "¶"},     {"phi", "φ"},      {"pi", "π"},        {"pounds", "£"},   {"psi", "ψ"},      {"rarr", "→"},
    {"rdqo", "”"},     {"rho", "ρ"},      {"root", "√"},      {"rsquo", "’"},    {"schwa", "ə"},    {"sec", "″"},
    {"sect", "§"},     {"sharp", "♯"},    {"sigma", "σ"},     {"sigmat", "ς"},   {"spasp", "῾"},    {"tau", "τ"},
    {"th", "t͟h"},      {"theta", "θ"},    {"thorn", "þ"},     {"times", "×"},    {"tsdo", "ṭ"},     {"u^", "ŭ"},
    {"udd", "ṳ"},      {"umlaut", "¨"},   {"upsilon", "υ"},   {"upslur", "⌣"},   {"xi", "ξ"},       {"y^", "y̆"},
    {"yogh", "ȝ"},     {"zdot", "ż"},     {"zeta", "ζ"},      {"~a", "ã"},       {"~e", "ẽ"},       {"~l", "l̃"},
    {"~n", "ñ"},
});

// The longest name, so that a bracket further away is no escape.
constexpr std::size_t kLongestName = 8;

const Escape* Find(std::string_view name) noexcept {
  const auto* found =
      std::lower_bound(kEscapes.begin(), kEscapes.end(), name,
                       [](const Escape& escape, std::string_view sought) { return escape.name < sought; });
  return found != kEscapes.end() && found->name == name ? found : nullptr;
}

}  // namespace

std::span<const Escape> GcideEscapes() noexcept {
  return kEscapes;
}

std::size_t AppendWithEscapesMapped(std::string_view text, std::string& out) {
  std::size_t mapped = 0;
  std::size_t clean = 0;
  for (std::size_t open = text.find('['); open != std::string_view::npos; open = text.find('[', open + 1)) {
    const std::size_t close = text.find(']', open + 1);
    if (close == std::string_view::npos)
      break;
    if (close - open - 1 > kLongestName)
      continue;
    const Escape* escape = Find(text.substr(open + 1, close - open - 1));
    if (escape == nullptr)
      continue;
    out.append(text.substr(clean, open - clean));
    out.append(escape->text);
    ++mapped;
    clean = close + 1;
    open = close;
  }
  out.append(text.substr(clean));
  return mapped;
}

}  // namespace define::convert
