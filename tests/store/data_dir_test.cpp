/*
 * Runs ResolveDataDir with different flags and environment variables and checks which folder it
 * picks, that it creates it, and that only the owner can enter. The variables belong to the whole
 * process, so the fixture saves them before a test and restores them after it. Paths lie under a
 * temporary folder except where the account's own home is used.
 */
#include "store/data_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "store_test_util.h"

namespace gf {
namespace {

// Gives -1 for a missing path or one that is not a folder. The mask keeps the set-id and sticky
// bits too, so equality with 0700 rules those out as well.
int ModeOf(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return -1;
  return static_cast<int>(st.st_mode & 07777);
}

class DataDirTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVars) {
      const char* v = std::getenv(name);
      // An unset variable is kept apart from an empty one. The text is copied because a later
      // setenv may invalidate the pointer from getenv.
      saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  void TearDown() override {
    // Relies on SetUp having saved one entry per name, in the same order.
    for (size_t i = 0; i < std::size(kVars); ++i) Set(kVars[i], saved_[i]);
  }
  static void Set(const char* name, const std::optional<std::string>& value) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }

  static constexpr const char* kVars[] = {"GEMFALL_DATA_DIR", "XDG_DATA_HOME", "HOME"};
  test::TempDir root;

 private:
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(DataDirTest, FlagThenEnvironmentThenXdgThenHome) {
  const std::string r = root.Path();
  const struct {
    const char* name;
    std::optional<std::string> flag, gemfall, xdg;
    std::string expected;
  } cases[] = {
      {"flag wins", r + "/flag", r + "/env", r + "/xdg", r + "/flag"},
      {"trailing slash", r + "/flag2/", std::nullopt, std::nullopt, r + "/flag2"},
      {"no flag", std::nullopt, r + "/env", r + "/xdg", r + "/env"},
      {"empty flag", "", r + "/env", r + "/xdg", r + "/env"},
      {"empty variable", std::nullopt, "", r + "/xdg", r + "/xdg/gemfall"},
      {"xdg", std::nullopt, std::nullopt, r + "/xdg", r + "/xdg/gemfall"},
      {"relative xdg", std::nullopt, std::nullopt, "rel", r + "/home/.local/share/gemfall"},
      {"home", std::nullopt, std::nullopt, std::nullopt, r + "/home/.local/share/gemfall"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Sets the variables afresh on each pass, so nothing carries over from the previous case.
    Set("GEMFALL_DATA_DIR", c.gemfall);
    Set("XDG_DATA_HOME", c.xdg);
    Set("HOME", r + "/home");
    const std::string dir = ResolveDataDir(c.flag);
    EXPECT_EQ(dir, c.expected);
    EXPECT_EQ(ModeOf(dir), 0700);
  }
  // Every folder made on the way is private too.
  EXPECT_EQ(ModeOf(r + "/home/.local"), 0700);
  EXPECT_EQ(ModeOf(r + "/xdg"), 0700);
}

TEST_F(DataDirTest, ARelativeHomeIsNotWhereTheSavesGo) {
  // A relative HOME would put them wherever the game was started from; the
  // account's own home (from the password entry) is used instead.
  Set("GEMFALL_DATA_DIR", std::nullopt);
  Set("XDG_DATA_HOME", std::nullopt);
  Set("HOME", "relative-home");
  const std::string dir = ResolveDataDir(std::nullopt);
  // Stops here on an empty result, as front() on an empty string is undefined.
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.front(), '/') << dir;
  EXPECT_EQ(dir.find("relative-home"), std::string::npos) << dir;
}

TEST_F(DataDirTest, AFolderThatCannotBeMadeIsStillReturnedAndExplained) {
  // A plain file stands where the parent folder would be, so making the folder fails whatever
  // rights the user has.
  test::WriteFile(root / "file", "");
  const std::string dir = ResolveDataDir(root / "file/gemfall");
  EXPECT_EQ(dir, root / "file/gemfall");
  std::string why;
  EXPECT_FALSE(EnsureDataDir(dir, &why));
  EXPECT_NE(why.find(root / "file"), std::string::npos) << why;
  EXPECT_FALSE(EnsureDataDir("", &why));
}

}  // namespace
}  // namespace gf
