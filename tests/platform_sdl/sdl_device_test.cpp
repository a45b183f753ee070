/*
 * Checks the device's link opening, quit flag and version text, with a throwaway script as the
 * opener.
 */
#include "platform/sdl/sdl_device.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace gf::sdl {
namespace {

TEST(SdlDevice, TheOpenerGetsTheAddressAsItsOneArgument) {
  char dir[] = "/tmp/gemfall-device-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string script = std::string(dir) + "/opener", out = std::string(dir) + "/args";
  {
    std::ofstream f(script);
    // printf repeats its format for each argument, so the file holds the count and then the
    // address, as 1|address|; an address split in two would start with 2|.
    f << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > " << out << "\n";
  }
  chmod(script.c_str(), 0700);

  SdlDevice device(nullptr);
  device.opener = script;
  // A shell would act on the &, $(id) and backquotes, so they must arrive unchanged.
  const std::string url = "https://example.org/a?b=c&d=$(id)`id`";
  ASSERT_TRUE(device.OpenURL(url));
  EXPECT_FALSE(device.OpenURL("http://example.org"));
  // Wait for the opener to finish writing.
  std::string got;
  for (int i = 0; i < 200 && got.empty(); ++i) {
    usleep(10000);
    std::ifstream f(out);
    std::getline(f, got);
  }
  EXPECT_EQ(got, "1|" + url + "|");
  std::filesystem::remove_all(dir);
}

TEST(SdlDevice, QuitAndVersion) {
  SdlDevice device(nullptr);
  EXPECT_FALSE(device.QuitRequested());
  device.Quit();
  EXPECT_TRUE(device.QuitRequested());
  EXPECT_EQ(device.VersionText(), GEMFALL_VERSION);
}

}  // namespace
}  // namespace gf::sdl
