/*
 * Turns an XDXF document into dictionary lines while its XML is being parsed, without holding the
 * document. The parser's events go to XdxfReader, which steers them by depth counters: to the key
 * being spelled, to the renderer of the article, or to the renderer of a text about the
 * dictionary. The end of an article makes its lines, and the end of the root makes the two lines
 * about the dictionary. ConvertXdxf wraps this for a file, then sorts the lines and merges them
 * into the caller's store.
 */
#include "xdxf_convert.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "entry_text.hpp"
#include "optional_forms.hpp"
#include "read_file.hpp"
#include "xdxf_render.hpp"
#include "xml_root.hpp"
#include "xml_stream.hpp"

namespace define::convert {

namespace {

// Room in the order of an article's lines for the pieces of a long text.
constexpr unsigned kPieceBits = 16;

// Folds the ASCII capitals of `text` alone, so `ending` must be given in lower case: "A.XDXF" ends
// with ".xdxf".
bool EndsWithFolded(std::string_view text, std::string_view ending) noexcept {
  if (text.size() < ending.size())
    return false;
  return std::equal(ending.begin(), ending.end(), text.end() - static_cast<std::ptrdiff_t>(ending.size()),
                    [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b); });
}

constexpr std::array<std::string_view, 3> kXdxfEndings = {".xdxf", ".xdxf.gz", ".xdxf.dz"};

// The texts about the dictionary, each from the element of that name
// outside the articles; the first of each is kept.
enum class About : unsigned char {
  kName,
  kTitle,
  kFullTitle,
  kDescription,
  kPublisher,
  kAuthors,
  kVersion,
  kCreated,
  kEdited,
  kNone
};

// In the order of About, whose values index this array: "authors" stands at 5, as kAuthors does. A
// new element needs its place in both, before kNone.
constexpr std::array<std::string_view, 9> kAboutElements = {"full_name",   "title",         "full_title",
                                                            "description", "publisher",     "authors",
                                                            "file_ver",    "creation_date", "last_edited_date"};
// How 00-database-info names each, after the description (which it
// gives first, unnamed); the names are not repeated there.
constexpr std::array<std::pair<About, std::string_view>, 6> kInformationFields = {{
    {About::kFullTitle, "Full title: "},
    {About::kPublisher, "Publisher: "},
    {About::kAuthors, "Authors: "},
    {About::kVersion, "Version: "},
    {About::kCreated, "Created: "},
    {About::kEdited, "Edited: "},
}};

About AboutOf(std::string_view name) noexcept {
  // A name that is not found gives the end, index 9, which is kNone.
  const auto* found = std::find(kAboutElements.begin(), kAboutElements.end(), name);
  return static_cast<About>(found - kAboutElements.begin());
}

// A run of a <k>'s text in `key_`: in or out of an <opt>.
struct KeyPiece {
  // Offsets and not views, because `key_` may move in memory as it grows.
  std::size_t begin = 0;
  std::size_t end = 0;
  bool optional = false;
};

// Handles one document. An open <k> keeps articleDepth_ above zero as well, so the key is tested
// before the article throughout; articleDepth_ and aboutDepth_ are not above zero together. End
// undoes what Start counted, by the same order of tests.
class XdxfReader final : public XmlHandler {
 public:
  XdxfReader(LineStore& store, XdxfCounts& counts, std::uint64_t allowance)
      : store_(store), counts_(counts), budget_(allowance) {}

  MaybeFailure Start(XmlName name, const XmlAttributes& attributes) override {
    seen_ += name.local.size() + 2;
    ++depth_;
    if (depth_ == 1)
      return Root(name, attributes);
    if (keyDepth_ > 0) {
      ++keyDepth_;
      // Inside an <opt> every nested element counts too, so End can take one off without looking
      // at names: <opt>b<i>c</i></opt> goes 1, 2, 1, 0.
      optDepth_ += optDepth_ > 0 || name.Is("opt") ? 1U : 0U;
    } else if (articleDepth_ > 0) {
      ++articleDepth_;
      // A <k> is kept from the renderer, so the headword does not show up in the article's text.
      if (name.Is("k"))
        keyDepth_ = 1;
      else
        renderer_.Start(name.local);
    } else if (aboutDepth_ > 0) {
      ++aboutDepth_;
      aboutRenderer_.Start(name.local);
    } else if (name.Is("ar")) {
      articleDepth_ = 1;
    } else {
      // An element that is not known leaves aboutDepth_ at 0, so its children are tested in their
      // turn. That is how a <title> within <meta_info>, or an <ar> within some wrapper, is found.
      about_ = AboutOf(name.local);
      aboutDepth_ = about_ == About::kNone ? 0 : 1;
    }
    return std::nullopt;
  }

  MaybeFailure End(XmlName name) override {
    --depth_;
    if (depth_ == 0) {
      // Waits for the end of the root, since texts about the dictionary may also follow the
      // articles.
      if (!AddInformation())
        return Refusal();
    } else if (keyDepth_ > 0) {
      optDepth_ -= optDepth_ > 0 ? 1 : 0;
      if (--keyDepth_ == 0) {
        EndKey();
        // The <k> was counted in articleDepth_ as well, and the branch for articles is not reached
        // for it.
        --articleDepth_;
      }
    } else if (articleDepth_ > 0) {
      // The renderer was not told of the <ar> itself, so its end is not passed on either.
      if (--articleDepth_ == 0)
        return EndArticle();
      renderer_.End(name.local);
    } else if (aboutDepth_ > 0) {
      if (--aboutDepth_ == 0)
        EndAbout();
      else
        aboutRenderer_.End(name.local);
    }
    return std::nullopt;
  }

  MaybeFailure Text(std::string_view text) override {
    seen_ += text.size();
    if (keyDepth_ > 0)
      KeyText(text);
    else if (articleDepth_ > 0)
      renderer_.Text(text);
    else if (aboutDepth_ > 0)
      aboutRenderer_.Text(text);
    return std::nullopt;
  }

 private:
  MaybeFailure Root(XmlName name, const XmlAttributes& attributes) {
    if (!name.Is("xdxf"))
      return Failure{"the root element is <" + std::string(name.local) + ">, where XDXF has <xdxf>"};
    const char* format = attributes.Find("format");
    counts_.logical = format != nullptr && std::string_view(format) == "logical";
    // The layout is known from the root's attributes alone, so the renderers are replaced here,
    // before they are given anything.
    renderer_ = XdxfRenderer(!counts_.logical);
    aboutRenderer_ = XdxfRenderer(!counts_.logical);
    for (auto [attribute, value] : {std::pair{"lang_from", &from_}, std::pair{"lang_to", &to_}}) {
      if (const char* found = attributes.Find(attribute))
        *value = found;
    }
    return std::nullopt;
  }

  void KeyText(std::string_view text) {
    const bool optional = optDepth_ > 0;
    // Text may come in several calls; a run goes on until `optional` changes. "colo", an optional
    // "u" and "r" make the pieces 0-4, 4-5 and 5-6.
    if (pieces_.empty() || pieces_.back().optional != optional)
      pieces_.push_back({key_.size(), key_.size(), optional});
    // Control characters, line breaks among them, become spaces. The cast keeps the bytes of UTF-8
    // above 0x7F from being negative and so taken for control characters.
    for (const char c : text)
      key_.push_back(static_cast<unsigned char>(c) <= ' ' ? ' ' : c);
    pieces_.back().end = key_.size();
  }

  void EndKey() {
    // The views are made now that `key_` has stopped growing, and are used before it is cleared.
    // The forms gather in `forms_` over all the <k>s of the article.
    views_.clear();
    for (const KeyPiece& piece : pieces_)
      views_.push_back({std::string_view(key_).substr(piece.begin, piece.end - piece.begin), piece.optional});
    counts_.formsCut += AppendOptionalForms(views_, forms_) ? 1U : 0U;
    key_.clear();
    pieces_.clear();
    optDepth_ = 0;
  }

  MaybeFailure EndArticle() {
    ++counts_.articles;
    // Only what was read since the last charge is added: with 500 seen and 420 charged, 80. It
    // comes before the lines are made, so the article's own length counts towards their bound.
    budget_.AddText(seen_ - charged_);
    charged_ = seen_;
    // May point into the renderer, which is therefore cleared after the loop.
    const std::string_view text = renderer_.line();
    bool kept = true;
    if (forms_.empty()) {
      ++counts_.articlesWithoutKey;
    } else if (text.empty()) {
      ++counts_.articlesWithoutText;
    } else {
      // Repeats are looked for among the finished headwords and not the forms, since two forms may
      // come to the same spelling.
      made_.clear();
      // Article 3 gets 3 << 16 = 196608, and the next one starts 65536 later. Articles count from
      // 1, which leaves order 0 to the lines about the dictionary.
      const std::uint64_t order = std::uint64_t{counts_.articles} << kPieceBits;
      for (const std::string& form : forms_) {
        std::string spelled = HeadwordText(form);
        if (spelled.empty()) {
          ++counts_.keysWithoutHeadword;
        } else if (std::find(made_.begin(), made_.end(), spelled) == made_.end()) {
          if (!Add(spelled, text, order)) {
            kept = false;
            break;
          }
          ++counts_.keys;
          made_.push_back(std::move(spelled));
        }
      }
    }
    counts_.mediaLeftOut += renderer_.media();
    renderer_.Clear();
    forms_.clear();
    // A refusal is returned only now, after the media are counted and the article's state is
    // cleared.
    if (!kept)
      return Refusal();
    return std::nullopt;
  }

  void EndAbout() {
    std::string& kept = about_texts_[static_cast<std::size_t>(about_)];
    // An empty element does not take the place: a later one of the same name may still fill it.
    if (kept.empty())
      kept = aboutRenderer_.line();
    aboutRenderer_.Clear();
  }

  bool Add(const std::string& headword, std::string_view text, std::uint64_t order) {
    // The budget is asked first, so a refused line does not reach the store.
    if (!budget_.Take(headword.size() + store_.label().size() + 4 + text.size(), headword, counts_.articles))
      return false;
    const std::size_t added = store_.Add(headword, text, order);
    counts_.linesAdded += added;
    // A text stored in 3 pieces adds 3 here and 3 to linesAdded; one stored whole adds nothing
    // here.
    counts_.linesSplit += added > 1 ? added : 0;
    return true;
  }

  [[nodiscard]] const std::string& AboutText(About about) const {
    return about_texts_[static_cast<std::size_t>(about)];
  }

  bool AddInformation() {
    budget_.AddText(seen_ - charged_);
    charged_ = seen_;
    std::string_view name = AboutText(About::kName);
    // The name is the first of <full_name>, <title> and <full_title> that has text.
    for (const About other : {About::kTitle, About::kFullTitle})
      name = name.empty() ? std::string_view(AboutText(other)) : name;
    if (!name.empty() && !Add("00-database-short", name, 0))
      return false;
    std::string info = AboutText(About::kDescription);
    const auto append = [&info](std::string_view label, std::string_view value) {
      if (!value.empty())
        info.append(info.empty() ? "" : kSeparator).append(label).append(value);
    };
    for (const auto& [about, label] : kInformationFields) {
      // A text equal to the name is left out, as happens to the full title when it had to serve as
      // the name.
      if (AboutText(about) != name)
        append(label, AboutText(about));
    }
    append("Index language: ", from_);
    append("Contents language: ", to_);
    // Having nothing to tell is no failure; false means that the budget refused the line.
    return info.empty() || Add("00-database-info", info, 0);
  }

  [[nodiscard]] Failure Refusal() const {
    return Failure{budget_.Refusal().what + " (article " + std::to_string(counts_.articles) + ")"};
  }

  LineStore& store_;
  XdxfCounts& counts_;
  GrowthBudget budget_;
  XdxfRenderer renderer_{true};
  XdxfRenderer aboutRenderer_{true};
  std::size_t depth_ = 0;
  std::size_t articleDepth_ = 0;  // inside an <ar>, counting it
  std::size_t keyDepth_ = 0;      // inside a <k>, counting it
  std::size_t optDepth_ = 0;      // inside an <opt> of the <k>
  std::size_t aboutDepth_ = 0;    // inside an element about the dictionary
  About about_ = About::kNone;
  // Indexed by About, with no place for kNone; EndAbout is reached only with another value.
  std::array<std::string, kAboutElements.size()> about_texts_;
  std::string from_;
  std::string to_;
  std::string key_;
  std::vector<KeyPiece> pieces_;
  std::vector<FormPiece> views_;
  std::vector<std::string> forms_;  // of the article's <k>s
  std::vector<std::string> made_;   // the article's headwords
  std::uint64_t seen_ = 0;
  // How much of seen_ the budget has been given; it does not pass seen_.
  std::uint64_t charged_ = 0;
};

}  // namespace

bool HasXdxfName(std::string_view path) noexcept {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return std::any_of(kXdxfEndings.begin(), kXdxfEndings.end(), [name](std::string_view ending) {
    return name.size() > ending.size() && EndsWithFolded(name, ending);
  });
}

bool LooksLikeXdxf(std::string_view first) noexcept {
  return HasXmlRoot(first, "xdxf");
}

MaybeFailure MakeXdxfLines(ByteInput& input, bool compressed, LineStore& store, XdxfCounts& counts,
                           std::uint64_t allowance) {
  XdxfReader reader(store, counts, allowance);
  return ParseXml(input, compressed, reader);
}

MaybeFailure ConvertXdxf(const std::string& path, LineStore& store, XdxfCounts& counts, std::uint64_t allowance) {
  MaybeFailure failure;
  const int fd = OpenForReading(path, failure);
  if (fd < 0)
    return failure;
  // Declared before `input`, so it is destroyed after it.
  const ReadOnlyFile file(fd);
  FileInput input(fd);
  // The lines gather apart and are merged only once the whole document has been parsed. `counts`
  // is written as the parsing goes, so after a failure it holds what was met until then.
  LineStore lines = store.Part(1);
  const bool compressed = EndsWithFolded(path, ".gz") || EndsWithFolded(path, ".dz");
  if (auto made = MakeXdxfLines(input, compressed, lines, counts, allowance))
    return made;
  lines.Sort();
  store.Merge(lines);
  return std::nullopt;
}

}  // namespace define::convert
