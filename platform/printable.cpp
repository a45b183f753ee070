/*
 * Escapes text for a terminal in one pass over its bytes. Printable ASCII is copied, a longer
 * sequence passes whole if Utf8Length accepts it, and a byte it rejects becomes a four-character
 * escape. QuotedExcerpt cuts first and escapes afterwards.
 */
#include "platform/printable.h"

#include <cstdint>

namespace gf {
namespace {

// The length of the well-formed UTF-8 sequence at `s` (2 to 4), or 0.
size_t Utf8Length(std::string_view s) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  const uint8_t b = byte(0);
  size_t n = 0;
  uint32_t cp = 0;
  // C0 and C1 could only start overlong forms of ASCII, so two-byte leads begin at C2.
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
    cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    cp = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    cp = b & 0x07;
  } else {
    return 0;
  }
  if (s.size() < n) return 0;
  for (size_t i = 1; i < n; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (byte(i) & 0x3F);
  }
  const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
  const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
  // C2 9B decodes to 0x9B and is refused, so Printable writes \xc2\x9b.
  const bool c1 = cp >= 0x80 && cp <= 0x9F;  // some terminals act on these
  if (overlong || surrogate || c1 || cp > 0x10FFFF) return 0;
  return n;
}

}  // namespace

std::string Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<uint8_t>(text[i]);
    if (b == '\\') {
      out += "\\\\";
      ++i;
    } else if (b >= 0x20 && b < 0x7F) {
      out += static_cast<char>(b);
      ++i;
    } else if (const size_t n = b >= 0x80 ? Utf8Length(text.substr(i)) : 0; n > 0) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
      ++i;
    }
  }
  return out;
}

std::string QuotedExcerpt(std::string_view text, size_t shown) {
  if (text.size() <= shown) return "\"" + Printable(text) + "\"";
  // The cut counts raw bytes, so a character split by it ends in \xNN escapes.
  return "\"" + Printable(text.substr(0, shown)) + "\"...";
}

}  // namespace gf
