/*
 * Recognises a TEI document by the name of its root element.
 */
#include "tei/tei_detect.hpp"

#include "xml_root.hpp"

namespace define::convert {

bool LooksLikeTei(std::string_view bytes) noexcept {
  return HasXmlRoot(bytes, "TEI");
}

}  // namespace define::convert
