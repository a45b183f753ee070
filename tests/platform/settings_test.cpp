/*
 * Tests the settings file on disk and the settings shared in memory. The fixture gives each of its
 * tests a directory of its own, where a file may be damaged, blocked or partly wrong before a
 * SettingsFile loads it; Load then still returns Settings, and the trouble is read from notice,
 * movedAside and playerNotice. The last test uses no file: it changes the installed settings and
 * counts what a listener hears.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace gf {
namespace {

namespace fs = std::filesystem;

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep runs side by side apart. The directory is cleared but
    // not created, since the first test needs Save to make it.
    dir = fs::temp_directory_path() /
          ("gemfall-settings-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // What the window is to say of the file.
  static std::string Told(const SettingsFile& file) {
    // playerNotice is null when there is nothing to say, and a std::string must not be built from
    // null.
    return file.playerNotice() ? file.playerNotice() : "";
  }
  void Write(const std::string& text) {
    fs::create_directories(dir);
    // The stream is a temporary, closed at the end of this statement, so the text is on file
    // before a SettingsFile opens it.
    std::ofstream(dir / "settings.json") << text;
  }
  std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir;
};

TEST_F(SettingsFileTest, WhatIsSavedReadsBackAndAMissingFileGivesTheDefaults) {
  SettingsFile file(dir.string());
  EXPECT_EQ(file.Load(), Settings{});
  EXPECT_TRUE(file.notice().empty());
  EXPECT_EQ(Told(file), "") << "a first start has nothing to say";

  Settings s;
  s.musicVolume = 30;
  s.effectsVolume = 0;
  s.fullscreen = true;
  s.window = WindowPlace{12, 34, 700, 1150};
  s.hints = false;
  s.reducedMotion = true;
  s.vibration = false;
  s.language = "de";
  std::string error;
  ASSERT_TRUE(file.Save(s, &error)) << error;  // the folder is made too
  // A second SettingsFile has to read from disk, so the match cannot come from something the first
  // one remembers.
  EXPECT_EQ(SettingsFile(dir.string()).Load(), s);
  // Written whole under a new name and renamed: nothing else is left.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(SettingsFileTest, ADamagedFileIsSetAsideAndTheDefaultsSaySo) {
  for (const char* text : {"{\"musicVolume\": 4", "", "[1, 2]", "\x01\x02garbage"}) {
    SCOPED_TRACE(text);
    fs::remove_all(dir);
    Write(text);
    SettingsFile file(dir.string());
    EXPECT_EQ(file.Load(), Settings{});
    ASSERT_FALSE(file.movedAside().empty());
    EXPECT_EQ(Read(file.movedAside()), text) << "the old file is kept as it was";
    EXPECT_FALSE(fs::exists(file.path()));
    EXPECT_NE(file.notice().find(file.movedAside()), std::string::npos) << file.notice();
    EXPECT_EQ(Told(file), "The settings could not be read: the defaults are used.");
  }
  // A second damaged file does not overwrite the first one set aside.
  Write("oops");
  SettingsFile again(dir.string());
  again.Load();
  EXPECT_NE(again.movedAside(), (dir / "settings.json.damaged").string());
  // Each pass of the loop clears the directory first, so what lies here is the text of the last
  // pass.
  EXPECT_EQ(Read(dir / "settings.json.damaged"), "\x01\x02garbage");
}

TEST_F(SettingsFileTest, AFifoOrALinkInTheWayIsNeitherWaitedOnNorWrittenThrough) {
  fs::create_directories(dir);
  ASSERT_EQ(mkfifo((dir / "settings.json").c_str(), 0600), 0);
  // In a child: reading a FIFO would wait for a writer for ever.
  const pid_t pid = fork();
  if (pid == 0) {
    // If Load blocks, SIGALRM ends the child after 10 seconds, WIFEXITED is then false and the
    // test fails instead of hanging.
    alarm(10);
    SettingsFile file(dir.string());
    const bool told = file.Load() == Settings{} && !file.notice().empty();
    // _exit skips the exit handlers and stream buffers that the child copied from the test
    // process.
    _exit(told ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status)) << "start-up waited on a FIFO";
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);

  // A link where the new file is written: the file it points at is left alone.
  const fs::path outside = dir / "outside";
  std::ofstream(outside) << "mine";
  fs::create_symlink(outside, dir / "settings.json.new");
  SettingsFile file(dir.string());
  Settings s;
  s.musicVolume = 40;
  std::string error;
  ASSERT_TRUE(file.Save(s, &error)) << error;
  EXPECT_EQ(Read(outside), "mine");
  // symlink_status does not follow links, so a link renamed into place would fail here even if it
  // led to a regular file.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "settings.json")));
  EXPECT_EQ(SettingsFile(dir.string()).Load(), s);
}

TEST_F(SettingsFileTest, ValuesOfTheWrongKindAreNamedAndTheRestIsKept) {
  Write(R"({"musicVolume": "loud", "effectsVolume": 250, "hints": false,
            "vibration": 1, "window": {"x": 5}, "someday": [1]})");
  SettingsFile file(dir.string());
  const Settings s = file.Load();
  EXPECT_EQ(s.musicVolume, 100);
  EXPECT_EQ(s.effectsVolume, 100) << "clamped into 0..100";
  EXPECT_FALSE(s.hints);
  // Reading 1 as true would give the same value; that the number was refused shows only in the
  // notice checked below.
  EXPECT_TRUE(s.vibration);
  // A window with x alone is dropped as a whole, not filled up with defaults.
  EXPECT_FALSE(s.window);
  EXPECT_TRUE(file.movedAside().empty()) << "a readable file stays where it is";
  for (const char* named : {"musicVolume", "vibration", "window"})
    EXPECT_NE(file.notice().find(named), std::string::npos) << file.notice();
  EXPECT_EQ(file.notice().find("hints"), std::string::npos) << file.notice();
  EXPECT_EQ(Told(file), "Some settings were not understood: those are at their defaults.");
}

TEST(Settings, AChangeIsToldToEveryListenerOnceAndNotWhenNothingChanged) {
  InstallSettings({});
  int told = 0;
  int last = -1;
  {
    // The listener hears changes for as long as it lives, so the end of this block is what
    // silences it.
    SettingsListener listener([&](const Settings& s) {
      ++told;
      last = s.musicVolume;
    });
    ChangeSettings([](Settings& s) { s.musicVolume = -5; });
    EXPECT_EQ(told, 1);
    EXPECT_EQ(last, 0) << "clamped before anyone hears of it";
    ChangeSettings([](Settings& s) { s.musicVolume = 40; });
    ChangeSettings([](Settings& s) { s.musicVolume = 40; });
    EXPECT_EQ(told, 2);
    EXPECT_EQ(last, 40);
    ChangeSettings([](Settings& s) { s.musicVolume = 400; });
    ChangeSettings([](Settings& s) { s.musicVolume = 100; });
    EXPECT_EQ(told, 3) << "400 is 100, and 100 again is no change";
  }
  ChangeSettings([](Settings& s) { s.musicVolume = 50; });
  EXPECT_EQ(told, 3) << "a listener gone hears nothing";
  // The installed settings outlive this test, so the defaults are put back for whatever runs next
  // in the process.
  InstallSettings({});
}

}  // namespace
}  // namespace gf
