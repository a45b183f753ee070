/*
 * Loads SDL2 and its mixer, text and image companions at run time and fills one table of function
 * pointers for each. OpenLibrary opens the core first, has OpenTable look the names up into a
 * scratch array, then copies that into the library's table and raises its flag in gOpen. One mutex
 * guards the loading and the remembered failures. OpenOrExit is for callers that cannot go on
 * without the library.
 */
#define GEMFALL_SDL_API_LOADER
#include "platform/sdl/sdl_api.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace gf::sdl {
namespace api {

CoreTable gCore;
MixerTable gMixer;
TtfTable gTtf;
ImageTable gImage;
std::atomic<bool> gOpen[4];

void OpenOrExit(SdlLibrary library) {
  std::string error;
  if (OpenLibrary(library, &error)) return;
  std::fprintf(stderr, "gemfall: %s\n", error.c_str());
  std::fflush(stderr);
  // Ends at once, without exit handlers or static destructors; stdio is not sure to be flushed
  // either, hence the fflush above.
  std::_Exit(1);
}

}  // namespace api

namespace {

#define GEMFALL_SDL_NAME(name) #name,
constexpr const char* kCoreNames[] = {GEMFALL_SDL_CORE_FUNCTIONS(GEMFALL_SDL_NAME)};
constexpr const char* kMixerNames[] = {GEMFALL_SDL_MIXER_FUNCTIONS(GEMFALL_SDL_NAME)};
constexpr const char* kTtfNames[] = {GEMFALL_SDL_TTF_FUNCTIONS(GEMFALL_SDL_NAME)};
constexpr const char* kImageNames[] = {GEMFALL_SDL_IMAGE_FUNCTIONS(GEMFALL_SDL_NAME)};
#undef GEMFALL_SDL_NAME

// Each table is its functions' pointers in the order of its list.
static_assert(sizeof(api::CoreTable) == std::size(kCoreNames) * sizeof(void*));
// Equal sizes prove equal counts, not equal order, which the memcpy in OpenLibrary relies on.
static_assert(sizeof(api::MixerTable) == std::size(kMixerNames) * sizeof(void*));
static_assert(sizeof(api::TtfTable) == std::size(kTtfNames) * sizeof(void*));
static_assert(sizeof(api::ImageTable) == std::size(kImageNames) * sizeof(void*));

struct LibraryInfo {
  const char* soname;
  const char* what;  // for the message: what the game needs it for
  const char* const* names;
  int count;
  void* table;
};

LibraryInfo Info(SdlLibrary library) {
  switch (library) {
    case SdlLibrary::kCore:
      return {"libSDL2-2.0.so.0", "SDL2, for the window and sound", kCoreNames,
              static_cast<int>(std::size(kCoreNames)), &api::gCore};
    case SdlLibrary::kMixer:
      return {"libSDL2_mixer-2.0.so.0", "SDL2_mixer, for sound", kMixerNames,
              static_cast<int>(std::size(kMixerNames)), &api::gMixer};
    case SdlLibrary::kTtf:
      return {"libSDL2_ttf-2.0.so.0", "SDL2_ttf, for text in the window", kTtfNames,
              static_cast<int>(std::size(kTtfNames)), &api::gTtf};
    case SdlLibrary::kImage:
      break;
  }
  return {"libSDL2_image-2.0.so.0", "SDL2_image, for reading and writing PNG pictures", kImageNames,
          static_cast<int>(std::size(kImageNames)), &api::gImage};
}

std::mutex& OpenMutex() {
  static std::mutex m;
  return m;
}

// Why the last attempt failed, so a library that is missing is tried once.
std::string gFailure[4];

}  // namespace

// On failure the slots may be partly filled with pointers into a library already closed, so the
// caller must discard them.
bool OpenTable(const char* soname, const char* const* names, void** slots, int count, std::string* error) {
  // RTLD_NOW makes an unresolved symbol fail here and not at a later call; RTLD_LOCAL keeps these
  // symbols out of other libraries' lookups.
  void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    if (error) *error = std::string("cannot load ") + soname + ": " + (why ? why : "not found");
    return false;
  }
  for (int i = 0; i < count; ++i) {
    slots[i] = dlsym(handle, names[i]);
    if (!slots[i]) {
      if (error) *error = std::string(soname) + " has no " + names[i] + " (too old a version)";
      dlclose(handle);
      return false;
    }
  }
  return true;  // the handle stays open for the life of the program
}

bool OpenLibrary(SdlLibrary library, std::string* error) {
  if (api::IsOpen(library)) return true;
  // Done before the lock: the nested call takes the same mutex, which is not recursive. If the
  // core fails, its message is returned and nothing is remembered against this library.
  if (library != SdlLibrary::kCore && !OpenLibrary(SdlLibrary::kCore, error)) return false;
  std::lock_guard<std::mutex> lock(OpenMutex());
  const int index = static_cast<int>(library);
  const LibraryInfo info = Info(library);
  // Asked again under the lock, as another thread may have finished loading since the first look.
  if (!api::IsOpen(library)) {
    if (!gFailure[index].empty()) {
      if (error) *error = gFailure[index];
      return false;
    }
    std::vector<void*> slots(static_cast<size_t>(info.count));
    std::string why;
    if (!OpenTable(info.soname, info.names, slots.data(), info.count, &why)) {
      gFailure[index] = why + " (" + info.what + ")";
      if (error) *error = gFailure[index];
      return false;
    }
    // Reached only with every name found, so the table is never half filled. The flag's release
    // store comes last, so a thread that acquires it also sees the pointers.
    std::memcpy(info.table, slots.data(), slots.size() * sizeof(void*));
    api::gOpen[index].store(true, std::memory_order_release);
  }
  return true;
}

}  // namespace gf::sdl
