#include "tei/tei_reader.hpp"

#include <utility>
#include <vector>

#include "blanks.hpp"
#include "entry_text.hpp"
#include "tei/tei_text.hpp"
#include "xml_stream.hpp"

namespace define::convert {

namespace {

// What an element is to the entry's text.
enum class Kind : unsigned char {
  kOther,    // its text goes into the entry's as it is
  kSkipped,  // an element of another namespace: nothing of it is read
  kEntry,
  kForm,
  kOrth,
  kPron,
  kGramGrp,
  kGrammar,  // a child of <gramGrp>: <pos>, <gen>, <num>, ...
  kSense,
  kTranslation,  // <cit type="trans">
  kExample,      // <cit type="example">
  kCit,          // a <cit> of another type
  kQuote,
  kDef,
  kNote,
  kUsg,
  kXr,
  kRef,
};

struct Frame {
  Kind kind = Kind::kOther;
  Kind lastChild = Kind::kOther;  // of the children that make a part
  bool headwordForm = false;      // a <form> whose <orth>s are headwords
  bool groupOpen = false;         // a <form> whose nested forms' bracket is open
  bool ownText = false;           // an <xr> with text besides its <ref>s
  unsigned children = 0;
  std::size_t start = 0;    // where its part begins in the text
  std::size_t markEnd = 0;  // where its text begins, after its mark
};

struct SenseMark {
  std::size_t start;
  std::size_t labelStart;
  std::size_t labelSize;
};

bool IsTei(XmlName name) noexcept {
  return name.space.empty() || name.space == kTeiSpace;
}

// The first characters of `text` that take at most `room` bytes.
std::string_view Within(std::string_view text, std::size_t room) noexcept {
  if (text.size() <= room)
    return text;
  std::size_t cut = room;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0U) == 0x80U)
    --cut;
  return text.substr(0, cut);
}

bool IsTranslationType(const char* type) noexcept {
  const std::string_view value = type == nullptr ? std::string_view{} : type;
  return value.empty() || value == "trans" || value == "translation" || value == "translationEquivalent";
}

bool IsExampleType(const char* type) noexcept {
  const std::string_view value = type == nullptr ? std::string_view{} : type;
  return value == "example" || value == "exampleSentence" || value == "ex";
}

class TeiReader final : public XmlHandler {
 public:
  TeiReader(TeiEntrySink& sink, TeiHeader& header, TeiReadCounts& counts)
      : sink_(sink), header_(header), counts_(counts) {
    frames_.reserve(kDeepestXml + 1);
  }

  MaybeFailure Start(XmlName name, const XmlAttributes& attributes) override;
  MaybeFailure End(XmlName name) override;
  MaybeFailure Text(std::string_view text) override;

 private:
  Frame& Top() noexcept { return frames_.back(); }
  // Inside an entry, where the entry's frame is below the element's.
  Frame& Parent() noexcept { return frames_[frames_.size() - 2]; }
  MaybeFailure StartOutside(const XmlName& name);
  void StartHeaderField(const XmlName& name);
  void StartInEntry(const XmlName& name, const XmlAttributes& attributes, Frame& frame);
  void StartPart(Frame& frame, Frame& parent, const XmlAttributes& attributes);
  void StartForm(Frame& frame, Frame& parent);
  void StartOrth(const Frame& parent, bool afterSame);
  void StartSense(const Frame& parent, const XmlAttributes& attributes);
  void StartNote(const XmlAttributes& attributes);
  void StartListItem(Kind kind, const Frame& parent);
  // `separator` after the part before where it is of the same kind, then
  // the part's mark.
  void Joined(bool afterSame, std::string_view separator, std::string_view mark = {});
  void EndOrth();
  void EndInEntry(const Frame& frame);
  void StartEntry();
  MaybeFailure EndEntry();
  void Assemble();
  MaybeFailure CheckSize() const;

  TeiEntrySink& sink_;
  TeiHeader& header_;
  TeiReadCounts& counts_;
  std::vector<Frame> frames_;
  bool rootSeen_ = false;
  std::size_t skipped_ = 0;  // depth inside an element of another namespace
  // Outside the entries: where in the header and the body the reader is.
  std::size_t headerDepth_ = 0;
  std::size_t body_ = 0;
  bool inTitleStmt_ = false;
  TeiText* field_ = nullptr;  // the header field whose text is read
  std::size_t fieldDepth_ = 0;
  TeiText title_;
  TeiText edition_;
  TeiText availability_;
  bool titleTaken_ = false;
  bool editionTaken_ = false;
  // The entry being read, kept between entries for their room.
  std::size_t entryDepth_ = 0;  // of the <entry> element, 0 outside one
  TeiText text_;
  std::string orths_;
  std::vector<std::pair<std::size_t, std::size_t>> orthSpans_;
  std::vector<std::string_view> headwords_;
  bool leadTaken_ = false;
  bool inOrth_ = false;
  bool orthIsLead_ = false;
  bool lastOrthLead_ = false;  // the orth before was the lead, not written in the text
  std::vector<SenseMark> senses_;
  std::string labels_;
  std::string assembled_;
  std::string mark_;
  std::uint64_t number_ = 0;
};

MaybeFailure TeiReader::Start(XmlName name, const XmlAttributes& attributes) {
  // Pushed first: the end of an empty element is told even when its start
  // failed.
  frames_.emplace_back();
  Frame& frame = Top();
  if (!rootSeen_) {
    rootSeen_ = true;
    if (!IsTei(name) || !(name.Is("TEI") || name.Is("teiCorpus")))
      return Failure{"the document is <" + std::string(name.local) + ">, not TEI"};
  }
  if (skipped_ > 0 || !IsTei(name)) {
    ++skipped_;
    frame.kind = Kind::kSkipped;
    return std::nullopt;
  }
  if (entryDepth_ > 0) {
    StartInEntry(name, attributes, frame);
    return CheckSize();
  }
  return StartOutside(name);
}

MaybeFailure TeiReader::StartOutside(const XmlName& name) {
  if (name.Is("teiHeader")) {
    ++headerDepth_;
  } else if (headerDepth_ > 0) {
    StartHeaderField(name);
  } else if (name.Is("body")) {
    ++body_;
  } else if (name.Is("entry") && body_ > 0) {
    Top().kind = Kind::kEntry;
    StartEntry();
  }
  return std::nullopt;
}

void TeiReader::StartHeaderField(const XmlName& name) {
  if (name.Is("titleStmt"))
    inTitleStmt_ = true;
  if (field_ != nullptr) {
    if (field_ == &availability_ && name.Is("p") && availability_.size() > 0 &&
        availability_.size() < kLongestTeiHeaderField)
      availability_.Close(kSeparator);
    return;
  }
  if (name.Is("title") && inTitleStmt_ && !titleTaken_)
    field_ = &title_;
  else if (name.Is("edition") && !editionTaken_)
    field_ = &edition_;
  else if (name.Is("availability"))
    field_ = &availability_;
  if (field_ != nullptr) {
    fieldDepth_ = frames_.size();
    if (field_->size() > 0 && field_->size() < kLongestTeiHeaderField)
      field_->Close(kSeparator);
  }
}

void TeiReader::StartEntry() {
  entryDepth_ = frames_.size();
  ++number_;
  text_.Clear();
  orths_.clear();
  orthSpans_.clear();
  senses_.clear();
  labels_.clear();
  leadTaken_ = false;
}

Kind KindOf(const XmlName& name, const XmlAttributes& attributes, const Frame& parent) noexcept {
  if (parent.kind == Kind::kGramGrp)
    return name.Is("gramGrp") ? Kind::kGramGrp : Kind::kGrammar;
  if (parent.kind == Kind::kGrammar)
    return Kind::kOther;
  static constexpr std::pair<std::string_view, Kind> kKinds[] = {
      {"form", Kind::kForm},   {"orth", Kind::kOrth},   {"pron", Kind::kPron}, {"gramGrp", Kind::kGramGrp},
      {"sense", Kind::kSense}, {"quote", Kind::kQuote}, {"def", Kind::kDef},   {"note", Kind::kNote},
      {"usg", Kind::kUsg},     {"xr", Kind::kXr},       {"ref", Kind::kRef},
  };
  if (name.Is("cit")) {
    const char* type = attributes.Find("type");
    return IsExampleType(type) ? Kind::kExample : IsTranslationType(type) ? Kind::kTranslation : Kind::kCit;
  }
  for (const auto& [local, kind] : kKinds) {
    if (name.Is(local))
      return kind;
  }
  return Kind::kOther;
}

void TeiReader::StartInEntry(const XmlName& name, const XmlAttributes& attributes, Frame& frame) {
  Frame& parent = Parent();
  frame.kind = KindOf(name, attributes, parent);
  if (parent.kind == Kind::kForm && parent.groupOpen && frame.kind != Kind::kForm) {
    text_.Close(")");
    parent.groupOpen = false;
  }
  frame.start = text_.size();
  StartPart(frame, parent, attributes);
  frame.markEnd = text_.size();
  if (frame.kind != Kind::kOther && frame.kind != Kind::kRef)
    parent.lastChild = frame.kind;
  ++parent.children;
}

void TeiReader::StartForm(Frame& frame, Frame& parent) {
  frame.headwordForm = parent.kind == Kind::kEntry || (parent.kind == Kind::kForm && parent.headwordForm);
  if (parent.kind != Kind::kForm)
    return;
  if (parent.groupOpen) {
    text_.Close(",");
    text_.Part();
  } else {
    text_.Part("(");
    parent.groupOpen = true;
  }
}

// An orth of a headword form is a headword; the first of the entry's
// leads its text, and is not written in it.
void TeiReader::StartOrth(const Frame& parent, bool afterSame) {
  if (parent.kind == Kind::kForm && parent.headwordForm) {
    inOrth_ = true;
    orthIsLead_ = !leadTaken_;
    leadTaken_ = true;
    orthSpans_.emplace_back(orths_.size(), 0);
    if (orthIsLead_) {
      lastOrthLead_ = true;
      return;
    }
  }
  Joined(afterSame && !std::exchange(lastOrthLead_, false), ",");
}

// A sense of the entry is one of its numbered parts; one inside another
// is a part of that.
void TeiReader::StartSense(const Frame& parent, const XmlAttributes& attributes) {
  ++counts_.senses;
  const char* n = attributes.Find("n");
  const std::string_view label = n == nullptr ? std::string_view{} : n;
  if (parent.kind == Kind::kEntry) {
    text_.Part();
    senses_.push_back({text_.size(), labels_.size(), label.size()});
    labels_.append(label);
    return;
  }
  Joined(text_.size() > parent.markEnd && parent.kind == Kind::kSense, ";");
  if (!label.empty()) {
    mark_.assign(label).append(")");
    text_.Part(mark_);
  }
}

// "Note: ...", or its type for "Note" ("Usage: ...").
void TeiReader::StartNote(const XmlAttributes& attributes) {
  const char* type = attributes.Find("type");
  const std::string_view value = type == nullptr ? std::string_view{} : type;
  mark_.assign(value.empty() ? std::string_view("Note") : value).append(": ");
  if (mark_[0] >= 'a' && mark_[0] <= 'z')
    mark_[0] = static_cast<char>(mark_[0] - 'a' + 'A');
  text_.Part(mark_);
}

void TeiReader::Joined(bool afterSame, std::string_view separator, std::string_view mark) {
  if (afterSame)
    text_.Close(separator);
  text_.Part(mark);
}

// A grammatical value after another in its <gramGrp>; a <ref> after
// another in an <xr> of nothing else.
void TeiReader::StartListItem(Kind kind, const Frame& parent) {
  if (kind == Kind::kGrammar && !text_.text().empty() && text_.text().back() != '<')
    text_.Close(", ");
  if (kind == Kind::kRef && parent.kind == Kind::kXr && !parent.ownText && parent.children > 0)
    Joined(true, ",");
}

// The mark that begins an element's part of the text, and what it
// counts.
void TeiReader::StartPart(Frame& frame, Frame& parent, const XmlAttributes& attributes) {
  const bool afterSame = parent.children > 0 && parent.lastChild == frame.kind;
  switch (frame.kind) {
    case Kind::kForm:
      return StartForm(frame, parent);
    case Kind::kOrth:
      return StartOrth(parent, afterSame);
    case Kind::kSense:
      return StartSense(parent, attributes);
    case Kind::kNote:
      return StartNote(attributes);
    case Kind::kGrammar:
    case Kind::kRef:
      return StartListItem(frame.kind, parent);
    case Kind::kTranslation:
      ++counts_.translations;
      return parent.kind == Kind::kExample ? text_.Part("(") : Joined(afterSame, ",");
    case Kind::kExample:
      ++counts_.examples;
      return Joined(afterSame, ";", "Example: ");
    case Kind::kQuote:
      return Joined(afterSame, ",");
    case Kind::kDef:
      return Joined(afterSame, ";");
    case Kind::kPron:
      return text_.Part("/");
    case Kind::kUsg:
      return text_.Part("[");
    case Kind::kGramGrp:
      return parent.kind == Kind::kGramGrp ? void() : text_.Part("<");
    case Kind::kXr:
    case Kind::kCit:
      return text_.Part();
    case Kind::kOther:
    case Kind::kSkipped:
    case Kind::kEntry:
      return;
  }
}

bool DroppedWhenEmpty(Kind kind) noexcept {
  return kind == Kind::kPron || kind == Kind::kUsg || kind == Kind::kGramGrp || kind == Kind::kGrammar ||
         kind == Kind::kTranslation || kind == Kind::kExample || kind == Kind::kNote;
}

std::string_view ClosingMark(Kind kind, Kind parent) noexcept {
  switch (kind) {
    case Kind::kPron:
      return "/";
    case Kind::kUsg:
      return "]";
    case Kind::kGramGrp:
      return parent == Kind::kGramGrp ? "" : ">";
    case Kind::kTranslation:
      return parent == Kind::kExample ? ")" : "";
    default:
      return "";
  }
}

void TeiReader::EndOrth() {
  inOrth_ = false;
  orthSpans_.back().second = orths_.size() - orthSpans_.back().first;
  if (orthSpans_.back().second == 0) {
    orthSpans_.pop_back();
    leadTaken_ = leadTaken_ && !orthIsLead_;
  }
}

// The mark that ends an element's part; a part with no text is dropped
// with its mark.
void TeiReader::EndInEntry(const Frame& frame) {
  if (frame.kind == Kind::kForm && frame.groupOpen)
    text_.Close(")");
  if (frame.kind == Kind::kOrth && inOrth_)
    EndOrth();
  if (DroppedWhenEmpty(frame.kind) && text_.size() == frame.markEnd) {
    text_.Truncate(frame.start);
    return;
  }
  // One inside another is a part of its list, and moves no text.
  if (frame.kind == Kind::kXr && !frame.ownText && text_.size() > frame.markEnd && Parent().kind != Kind::kXr)
    text_.Insert(frame.markEnd, "See also: ");
  const std::string_view mark = ClosingMark(frame.kind, Parent().kind);
  if (mark.empty())
    text_.EndElement();
  else
    text_.Close(mark);
}

MaybeFailure TeiReader::End(XmlName name) {
  if (frames_.empty())
    return std::nullopt;
  const Frame frame = Top();
  if (frame.kind == Kind::kSkipped) {
    --skipped_;
    frames_.pop_back();
    return std::nullopt;
  }
  MaybeFailure failure;
  if (frame.kind == Kind::kEntry && frames_.size() == entryDepth_) {
    failure = EndEntry();
  } else if (entryDepth_ > 0) {
    EndInEntry(frame);
  } else if (headerDepth_ > 0) {
    if (field_ != nullptr && frames_.size() == fieldDepth_) {
      titleTaken_ = titleTaken_ || field_ == &title_;
      editionTaken_ = editionTaken_ || field_ == &edition_;
      field_->EndElement();
      field_ = nullptr;
    }
    if (name.Is("titleStmt"))
      inTitleStmt_ = false;
    if (name.Is("teiHeader"))
      --headerDepth_;
  } else if (name.Is("body") && body_ > 0) {
    --body_;
  }
  frames_.pop_back();
  if (frames_.empty()) {
    header_.title = title_.text();
    header_.edition = edition_.text();
    header_.availability = availability_.text();
  }
  return failure;
}

MaybeFailure TeiReader::Text(std::string_view text) {
  if (skipped_ > 0)
    return std::nullopt;
  if (entryDepth_ == 0) {
    if (field_ != nullptr && field_->size() < kLongestTeiHeaderField)
      field_->Append(Within(text, kLongestTeiHeaderField - field_->size()));
    return std::nullopt;
  }
  Frame& frame = Top();
  if (frame.kind == Kind::kXr && text.find_first_not_of(" \t\r\n") != std::string_view::npos)
    frame.ownText = true;
  if (inOrth_) {
    // Runs of white space in a headword are one space, as in the text.
    for (const char c : text) {
      const bool space = IsXmlSpace(c);
      if (space && (orths_.size() == orthSpans_.back().first || orths_.back() == ' '))
        continue;
      orths_.push_back(space ? ' ' : c);
    }
    if (orthIsLead_)
      return CheckSize();
  }
  text_.Append(text);
  return CheckSize();
}

MaybeFailure TeiReader::CheckSize() const {
  if (text_.size() + orths_.size() > kLongestTeiEntry)
    return Failure{"entry " + std::to_string(number_) + " is longer than " + std::to_string(kLongestTeiEntry) +
                   " bytes"};
  return std::nullopt;
}

// Numbers the senses where there are several: "... | 1. ... | 2. ...",
// each by its n where it has one.
void TeiReader::Assemble() {
  const std::string& text = text_.text();
  assembled_.clear();
  std::string_view before = std::string_view(text).substr(0, senses_.front().start);
  while (before.ends_with(' '))
    before.remove_suffix(1);
  assembled_.append(before);
  unsigned running = 0;
  for (std::size_t i = 0; i < senses_.size(); ++i) {
    ++running;
    const std::size_t end = i + 1 < senses_.size() ? senses_[i + 1].start : text.size();
    std::string_view sense = std::string_view(text).substr(senses_[i].start, end - senses_[i].start);
    while (sense.ends_with(' '))
      sense.remove_suffix(1);
    if (sense.empty())
      continue;
    if (!assembled_.empty())
      assembled_.append(kSeparator);
    const std::string_view label(labels_.data() + senses_[i].labelStart, senses_[i].labelSize);
    if (label.empty())
      assembled_.append(std::to_string(running));
    else
      assembled_.append(label);
    assembled_.append(". ").append(sense);
  }
}

MaybeFailure TeiReader::EndEntry() {
  entryDepth_ = 0;
  inOrth_ = false;
  ++counts_.entries;
  headwords_.clear();
  for (const auto& [start, size] : orthSpans_) {
    std::string_view orth(orths_.data() + start, size);
    while (orth.ends_with(' '))
      orth.remove_suffix(1);
    if (!orth.empty())
      headwords_.push_back(orth);
  }
  if (headwords_.empty()) {
    ++counts_.entriesWithoutHeadword;
    return std::nullopt;
  }
  std::string_view text = text_.text();
  if (senses_.size() > 1) {
    Assemble();
    text = assembled_;
  }
  while (text.ends_with(' '))
    text.remove_suffix(1);
  return sink_.Entry(TeiEntry{.headwords = headwords_, .text = text, .number = number_});
}

}  // namespace

MaybeFailure ReadTei(ByteInput& input, bool compressed, TeiEntrySink& sink, TeiHeader& header, TeiReadCounts& counts) {
  TeiReader reader(sink, header, counts);
  return ParseXml(input, compressed, reader);
}

}  // namespace define::convert
