/*
 * Turns one field of XDXF markup into a line of text. The field is wrapped in an element of its
 * own and parsed, and FieldReader passes the parser's events on to an XdxfRenderer. When the parse
 * fails, what was rendered up to then is dropped and the raw field goes to RenderMarkup.
 */
#include "xdxf_field.hpp"

#include "stardict_markup.hpp"
#include "xdxf_references.hpp"
#include "xdxf_render.hpp"
#include "xml_stream.hpp"

namespace define::convert {

namespace {

// The element the field is read inside, which is no part of the field.
constexpr std::string_view kOpen = "<field>";
constexpr std::string_view kClose = "</field>";

class FieldReader final : public XmlHandler {
 public:
  explicit FieldReader(XdxfRenderer& renderer) noexcept : renderer_(renderer) {}

  MaybeFailure Start(XmlName name, const XmlAttributes& /*attributes*/) override {
    // The wrapper's own start tag comes at depth 0 and is not passed on; End lowers the depth
    // first, so the matching end tag is skipped too.
    if (depth_++ > 0)
      renderer_.Start(name.local);
    return std::nullopt;
  }
  MaybeFailure End(XmlName name) override {
    if (--depth_ > 0)
      renderer_.End(name.local);
    return std::nullopt;
  }
  MaybeFailure Text(std::string_view text) override {
    renderer_.Text(text);
    return std::nullopt;
  }

 private:
  XdxfRenderer& renderer_;
  std::size_t depth_ = 0;
};

}  // namespace

std::string RenderXdxfField(std::string_view field, XdxfFieldCounts& counts) {
  std::string wrapped;
  wrapped.reserve(kOpen.size() + field.size() + kClose.size());
  wrapped.append(kOpen);
  std::size_t repaired = 0;
  if (field.find('&') == std::string_view::npos)
    wrapped.append(field);
  else
    repaired = AppendXmlReferences(field, wrapped);
  wrapped.append(kClose);
  XdxfRenderer renderer(true);
  FieldReader reader(renderer);
  // The renderer's media and the repairs are added only after a parse that succeeds, so a stripped
  // field adds to `stripped` alone.
  if (ParseXml(wrapped, reader)) {
    ++counts.stripped;
    return RenderMarkup(field, Markup::kXdxf);
  }
  counts.media += renderer.media();
  counts.referencesRepaired += repaired;
  return std::string(renderer.line());
}

}  // namespace define::convert
