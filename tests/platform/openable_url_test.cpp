/*
 * Runs IsOpenableURL over a table of addresses, one row for each reason to accept or refuse.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/services.h"

namespace gf {
namespace {

TEST(OpenableUrl, OnlyPlainHttpsAddressesWithAHost) {
  struct Case {
    std::string url;
    bool ok;
  };
  const Case cases[] = {
      {"https://example.org/gemfall", true},
      {"https://example.org/a?b=c&d=$(id)", true},  // harmless: no shell sees it
      {"https://user@example.org:8443/x", true},
      {"https://" + std::string(kMaxUrlLength - 8, 'a'), true},
      {"https://" + std::string(kMaxUrlLength - 7, 'a'), false},
      {"http://example.org", false},
      {"file:///etc/passwd", false},
      {"https://", false},
      {"https:///games", false},
      {"https://?q=1", false},
      {"https://user@:443/", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--help", false},
      {"https://example.org/\x1b]0;x\x07", false},
      {"https://ex\xc3\xa4mple.org", false},
      {"-https://example.org", false},
      {"javascript:alert(1)", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsOpenableURL(c.url), c.ok) << c.url;
}

}  // namespace
}  // namespace gf
