#include "platform/sdl/sdl_api.h"

#include <gtest/gtest.h>

#include <string>

namespace gf::sdl {
namespace {

// A library that is not there, or that lacks a function the game calls,
// is a message naming it, not a crash at the first call.
TEST(SdlApi, AMissingLibraryOrFunctionIsNamed) {
  const char* names[] = {"SDL_GetTicks", "SDL_NoSuchFunction"};
  void* slots[2] = {};
  std::string error;
  EXPECT_FALSE(OpenTable("libgemfall-no-such-library.so.0", names, slots, 2, &error));
  EXPECT_NE(error.find("cannot load libgemfall-no-such-library.so.0"), std::string::npos) << error;

  error.clear();
  EXPECT_FALSE(OpenTable("libSDL2-2.0.so.0", names, slots, 2, &error));
  EXPECT_EQ(error, "libSDL2-2.0.so.0 has no SDL_NoSuchFunction (too old a version)");

  error.clear();
  EXPECT_TRUE(OpenTable("libSDL2-2.0.so.0", names, slots, 1, &error)) << error;
  EXPECT_NE(slots[0], nullptr);
}

// Every library's table fills, and a call through it reaches SDL.
TEST(SdlApi, EveryLibraryOpensAndItsCallsReachIt) {
  for (SdlLibrary l : {SdlLibrary::kCore, SdlLibrary::kMixer, SdlLibrary::kTtf, SdlLibrary::kImage}) {
    std::string error;
    EXPECT_TRUE(OpenLibrary(l, &error)) << static_cast<int>(l) << ": " << error;
  }
  EXPECT_GT(SDL_GetPerformanceFrequency(), 0u);
}

}  // namespace
}  // namespace gf::sdl
