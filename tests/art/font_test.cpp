/*
 * Checks the font lookup in both weights: it must either give a regular file with the expected
 * DejaVu name and log nothing, or give an empty path and log exactly one error.
 */
#include "art/font.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/log.h"

namespace gf::art {
namespace {

TEST(Font, FindsDejaVuOrSaysWhichPackageIsMissing) {
  for (bool bold : {false, true}) {
    Log::ResetCounts();
    const std::string path = FontPath(bold);
    if (path.empty()) {
      EXPECT_EQ(Log::ErrorCount(), 1);
      continue;
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
    EXPECT_EQ(std::filesystem::path(path).filename(),
              bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    EXPECT_EQ(Log::ErrorCount(), 0);
  }
}

}  // namespace
}  // namespace gf::art
