/*
 * Turns ordinary-looking SDL calls into calls through function pointers found at run time. Each
 * list of names generates one struct of pointers, and the macros at the end send a listed name to
 * an accessor, which tests an atomic flag and calls OpenOrExit first when that flag is still
 * clear. The order of the parts matters: SDL's headers come first because the pointer types are
 * taken from their declarations, and the macros come last because they would otherwise rewrite
 * those declarations and the struct members. The tables and flags are shared by the whole program.
 */
#pragma once

// SDL2 and its mixer, font and image libraries, opened with dlopen by their
// sonames the first time a window, sound or picture needs them, so that the
// headless commands (play, sim, replay checks) start without loading them and
// the fifty-odd libraries they bring. Include this instead of SDL's headers:
// it includes them, then names every SDL function the platform uses as the
// entry of a table typed by SDL's own declarations, so a call reads as
// SDL's own (`SDL_CreateWindow(...)`) and goes through the table. A function
// used here for the first time belongs in the lists below.
//
// OpenLibrary() opens a library (and SDL2 under it) and says what is wrong
// when it cannot; the callers that open a window, sound or write a picture
// call it first and report its message. A call through a table whose library
// was never opened opens it then, or ends the program with that message.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <atomic>
#include <string>

// X is another macro, applied to each name in turn, so whatever is generated from the list has the
// same names in the same order. A new function needs an entry here and a matching #define at the
// end. With the #define alone the call does not compile, because the table has no such member;
// with the entry alone the call names SDL's own function directly and needs SDL at link time.
#define GEMFALL_SDL_CORE_FUNCTIONS(X) \
  X(SDL_AudioStreamAvailable) \
  X(SDL_AudioStreamFlush) \
  X(SDL_AudioStreamGet) \
  X(SDL_AudioStreamPut) \
  X(SDL_ConvertPixels) \
  X(SDL_ConvertSurfaceFormat) \
  X(SDL_CreateRGBSurfaceWithFormat) \
  X(SDL_CreateRGBSurfaceWithFormatFrom) \
  X(SDL_CreateRenderer) \
  X(SDL_CreateSoftwareRenderer) \
  X(SDL_CreateTexture) \
  X(SDL_CreateWindow) \
  X(SDL_Delay) \
  X(SDL_DestroyRenderer) \
  X(SDL_DestroyTexture) \
  X(SDL_DestroyWindow) \
  X(SDL_FillRect) \
  X(SDL_FreeAudioStream) \
  X(SDL_FreeSurface) \
  X(SDL_GL_CreateContext) \
  X(SDL_GL_GetProcAddress) \
  X(SDL_GameControllerClose) \
  X(SDL_GameControllerGetJoystick) \
  X(SDL_GameControllerName) \
  X(SDL_GameControllerOpen) \
  X(SDL_GetCurrentAudioDriver) \
  X(SDL_GetCurrentVideoDriver) \
  X(SDL_GetDisplayBounds) \
  X(SDL_GetDisplayUsableBounds) \
  X(SDL_GetError) \
  X(SDL_GetNumRenderDrivers) \
  X(SDL_GetNumVideoDisplays) \
  X(SDL_GetPerformanceCounter) \
  X(SDL_GetPerformanceFrequency) \
  X(SDL_GetRenderDriverInfo) \
  X(SDL_GetRenderTarget) \
  X(SDL_GetRendererInfo) \
  X(SDL_GetRendererOutputSize) \
  X(SDL_GetScancodeFromKey) \
  X(SDL_GetWindowBordersSize) \
  X(SDL_GetWindowDisplayIndex) \
  X(SDL_GetWindowFlags) \
  X(SDL_GetWindowID) \
  X(SDL_GetWindowPosition) \
  X(SDL_GetWindowSize) \
  X(SDL_GetWindowSurface) \
  X(SDL_InitSubSystem) \
  X(SDL_JoystickAttachVirtual) \
  X(SDL_JoystickClose) \
  X(SDL_JoystickDetachVirtual) \
  X(SDL_JoystickGetDeviceInstanceID) \
  X(SDL_JoystickInstanceID) \
  X(SDL_JoystickOpen) \
  X(SDL_JoystickSetVirtualAxis) \
  X(SDL_JoystickSetVirtualButton) \
  X(SDL_LockSurface) \
  X(SDL_MapRGB) \
  X(SDL_NewAudioStream) \
  X(SDL_NumJoysticks) \
  X(SDL_PollEvent) \
  X(SDL_PushEvent) \
  X(SDL_QuitSubSystem) \
  X(SDL_RenderClear) \
  X(SDL_RenderCopy) \
  X(SDL_RenderCopyExF) \
  X(SDL_RenderFillRect) \
  X(SDL_RenderFlush) \
  X(SDL_RenderGetScale) \
  X(SDL_RenderLogicalToWindow) \
  X(SDL_RenderPresent) \
  X(SDL_RenderReadPixels) \
  X(SDL_RenderSetClipRect) \
  X(SDL_RenderSetLogicalSize) \
  X(SDL_ResetHint) \
  X(SDL_SetHint) \
  X(SDL_SetHintWithPriority) \
  X(SDL_SetRenderDrawBlendMode) \
  X(SDL_SetRenderDrawColor) \
  X(SDL_SetRenderTarget) \
  X(SDL_SetTextureAlphaMod) \
  X(SDL_SetTextureBlendMode) \
  X(SDL_SetTextureColorMod) \
  X(SDL_SetTextureScaleMode) \
  X(SDL_SetWindowFullscreen) \
  X(SDL_SetWindowIcon) \
  X(SDL_SetWindowMinimumSize) \
  X(SDL_SetWindowPosition) \
  X(SDL_SetWindowSize) \
  X(SDL_SoftStretchLinear) \
  X(SDL_UnlockSurface) \
  X(SDL_UpdateTexture) \
  X(SDL_UpdateWindowSurfaceRects) \
  X(SDL_WaitEventTimeout) \
  X(SDL_WasInit) \
  X(SDL_free) \
  X(SDL_malloc)

// Each name must be a declared function, since its address is taken to find its type; a
// function-like macro from SDL_mixer's headers has none. Mix_GetError needs no entry because
// SDL_mixer defines it as SDL_GetError, which the core list holds.
#define GEMFALL_SDL_MIXER_FUNCTIONS(X) \
  X(Mix_AllocateChannels) \
  X(Mix_CloseAudio) \
  X(Mix_FreeChunk) \
  X(Mix_HaltChannel) \
  X(Mix_OpenAudio) \
  X(Mix_Pause) \
  X(Mix_PlayChannel) \
  X(Mix_Playing) \
  X(Mix_QuerySpec) \
  X(Mix_QuickLoad_RAW) \
  X(Mix_Resume) \
  X(Mix_Volume)

// TTF_RenderUTF8_Blended_Wrapped returns an SDL_Surface that the caller releases with
// SDL_FreeSurface from the core list, so drawing text needs both tables.
#define GEMFALL_SDL_TTF_FUNCTIONS(X) \
  X(TTF_CloseFont) \
  X(TTF_FontLineSkip) \
  X(TTF_Init) \
  X(TTF_OpenFont) \
  X(TTF_Quit) \
  X(TTF_RenderUTF8_Blended_Wrapped) \
  X(TTF_SetFontHinting) \
  X(TTF_SetFontWrappedAlign) \
  X(TTF_SizeUTF8)

// These exchange pictures as SDL_Surface, so a surface from IMG_Load is likewise released through
// the core table.
#define GEMFALL_SDL_IMAGE_FUNCTIONS(X) \
  X(IMG_Load) \
  X(IMG_SavePNG)

namespace gf::sdl {

// The values are indices into api::gOpen: kCore is 0 and kImage is 3, which fills its four flags.
// Another library needs a larger gOpen as well as its own list, table and accessor.
enum class SdlLibrary { kCore, kMixer, kTtf, kImage };

// Opens `library` once (later calls are cheap); false with `error` naming the
// library, its soname and the loader's message, or the missing function.
bool OpenLibrary(SdlLibrary library, std::string* error);

// Opens a library by soname and resolves `count` functions by name into
// `slots` (the tables above are arrays of such slots). Used by OpenLibrary,
// and by the tests with names that do not exist.
bool OpenTable(const char* soname, const char* const* names, void** slots, int count, std::string* error);

namespace api {

// For SDL_Delay this gives a member SDL_Delay whose type is a pointer to SDL's own SDL_Delay, so
// arguments are checked as in a direct call. The leading :: picks the global function rather than
// the member of the same name being declared. decltype does not evaluate its operand, so taking
// the address here leaves no reference for the linker to resolve.
#define GEMFALL_SDL_SLOT(name) decltype(&::name) name = nullptr;
// Holds nothing but function pointers, in list order, which is what lets the struct be filled as a
// run of pointer-sized slots. A member of another kind or size would shift the slots after it and
// put functions under the wrong names.
struct CoreTable {
  GEMFALL_SDL_CORE_FUNCTIONS(GEMFALL_SDL_SLOT)
};
// A separate struct for each library lets one be filled while the others stay null, so drawing can
// work where the mixer is not installed.
struct MixerTable {
  GEMFALL_SDL_MIXER_FUNCTIONS(GEMFALL_SDL_SLOT)
};
struct TtfTable {
  GEMFALL_SDL_TTF_FUNCTIONS(GEMFALL_SDL_SLOT)
};
struct ImageTable {
  GEMFALL_SDL_IMAGE_FUNCTIONS(GEMFALL_SDL_SLOT)
};
#undef GEMFALL_SDL_SLOT

// One instance of each table for the whole program, declared here so that the inline accessors can
// reach it. The members are null until the library is opened, so calling through gCore directly,
// without Core(), can jump to a null pointer.
extern CoreTable gCore;
extern MixerTable gMixer;
extern TtfTable gTtf;
extern ImageTable gImage;
// One flag for each SdlLibrary value. A flag may be set only once every pointer in its table has
// been written, since a reader that finds it true uses the table without further checks.
extern std::atomic<bool> gOpen[4];

// Opens the library or ends the program with the message of OpenLibrary.
void OpenOrExit(SdlLibrary library);

// The acquire load pairs with a release store of the flag: a thread that sees true also sees the
// pointers written before that store. With a relaxed load, another thread could see the flag set
// and still read a null slot.
inline bool IsOpen(SdlLibrary l) { return gOpen[static_cast<int>(l)].load(std::memory_order_acquire); }
// Runs at every core call, so the usual path is one atomic load and a branch. OpenOrExit returns
// only with the library open, which is why there is no error result and callers need not test for
// a null table. Code that wants to report a missing library instead calls OpenLibrary beforehand,
// as SdlWindow::Open does.
inline const CoreTable& Core() {
  if (!IsOpen(SdlLibrary::kCore)) OpenOrExit(SdlLibrary::kCore);
  return gCore;
}
// SdlAudio::Open opens kMixer explicitly and carries on without sound if that fails. A Mix_ call
// made before that step would end the program here instead.
inline const MixerTable& Mixer() {
  if (!IsOpen(SdlLibrary::kMixer)) OpenOrExit(SdlLibrary::kMixer);
  return gMixer;
}
// SdlWindow::Open opens this library together with the core, so text drawn in a window finds the
// flag already set.
inline const TtfTable& Ttf() {
  if (!IsOpen(SdlLibrary::kTtf)) OpenOrExit(SdlLibrary::kTtf);
  return gTtf;
}
// The window does not open this library by name, so the first IMG_ call may be what loads it,
// unless the caller has opened it beforehand.
inline const ImageTable& Image() {
  if (!IsOpen(SdlLibrary::kImage)) OpenOrExit(SdlLibrary::kImage);
  return gImage;
}

}  // namespace api
}  // namespace gf::sdl

// Every call below goes through the tables (not in the loader itself, which
// fills them by these names).
#ifndef GEMFALL_SDL_API_LOADER
#define SDL_AudioStreamAvailable (::gf::sdl::api::Core().SDL_AudioStreamAvailable)
#define SDL_AudioStreamFlush (::gf::sdl::api::Core().SDL_AudioStreamFlush)
#define SDL_AudioStreamGet (::gf::sdl::api::Core().SDL_AudioStreamGet)
#define SDL_AudioStreamPut (::gf::sdl::api::Core().SDL_AudioStreamPut)
#define SDL_ConvertPixels (::gf::sdl::api::Core().SDL_ConvertPixels)
#define SDL_ConvertSurfaceFormat (::gf::sdl::api::Core().SDL_ConvertSurfaceFormat)
#define SDL_CreateRGBSurfaceWithFormat (::gf::sdl::api::Core().SDL_CreateRGBSurfaceWithFormat)
#define SDL_CreateRGBSurfaceWithFormatFrom (::gf::sdl::api::Core().SDL_CreateRGBSurfaceWithFormatFrom)
#define SDL_CreateRenderer (::gf::sdl::api::Core().SDL_CreateRenderer)
#define SDL_CreateSoftwareRenderer (::gf::sdl::api::Core().SDL_CreateSoftwareRenderer)
#define SDL_CreateTexture (::gf::sdl::api::Core().SDL_CreateTexture)
#define SDL_CreateWindow (::gf::sdl::api::Core().SDL_CreateWindow)
#define SDL_Delay (::gf::sdl::api::Core().SDL_Delay)
#define SDL_DestroyRenderer (::gf::sdl::api::Core().SDL_DestroyRenderer)
#define SDL_DestroyTexture (::gf::sdl::api::Core().SDL_DestroyTexture)
#define SDL_DestroyWindow (::gf::sdl::api::Core().SDL_DestroyWindow)
#define SDL_FillRect (::gf::sdl::api::Core().SDL_FillRect)
#define SDL_FreeAudioStream (::gf::sdl::api::Core().SDL_FreeAudioStream)
#define SDL_FreeSurface (::gf::sdl::api::Core().SDL_FreeSurface)
#define SDL_GL_CreateContext (::gf::sdl::api::Core().SDL_GL_CreateContext)
#define SDL_GL_GetProcAddress (::gf::sdl::api::Core().SDL_GL_GetProcAddress)
#define SDL_GameControllerClose (::gf::sdl::api::Core().SDL_GameControllerClose)
#define SDL_GameControllerGetJoystick (::gf::sdl::api::Core().SDL_GameControllerGetJoystick)
#define SDL_GameControllerName (::gf::sdl::api::Core().SDL_GameControllerName)
#define SDL_GameControllerOpen (::gf::sdl::api::Core().SDL_GameControllerOpen)
#define SDL_GetCurrentAudioDriver (::gf::sdl::api::Core().SDL_GetCurrentAudioDriver)
#define SDL_GetCurrentVideoDriver (::gf::sdl::api::Core().SDL_GetCurrentVideoDriver)
#define SDL_GetDisplayBounds (::gf::sdl::api::Core().SDL_GetDisplayBounds)
#define SDL_GetDisplayUsableBounds (::gf::sdl::api::Core().SDL_GetDisplayUsableBounds)
// Going through the table opens the library if needed, so after a failed OpenLibrary this cannot
// serve to fetch the reason: it would try again and end the program. The text returned by
// OpenLibrary is the one to report.
#define SDL_GetError (::gf::sdl::api::Core().SDL_GetError)
#define SDL_GetNumRenderDrivers (::gf::sdl::api::Core().SDL_GetNumRenderDrivers)
#define SDL_GetNumVideoDisplays (::gf::sdl::api::Core().SDL_GetNumVideoDisplays)
#define SDL_GetPerformanceCounter (::gf::sdl::api::Core().SDL_GetPerformanceCounter)
#define SDL_GetPerformanceFrequency (::gf::sdl::api::Core().SDL_GetPerformanceFrequency)
#define SDL_GetRenderDriverInfo (::gf::sdl::api::Core().SDL_GetRenderDriverInfo)
#define SDL_GetRenderTarget (::gf::sdl::api::Core().SDL_GetRenderTarget)
#define SDL_GetRendererInfo (::gf::sdl::api::Core().SDL_GetRendererInfo)
#define SDL_GetRendererOutputSize (::gf::sdl::api::Core().SDL_GetRendererOutputSize)
#define SDL_GetScancodeFromKey (::gf::sdl::api::Core().SDL_GetScancodeFromKey)
#define SDL_GetWindowBordersSize (::gf::sdl::api::Core().SDL_GetWindowBordersSize)
#define SDL_GetWindowFlags (::gf::sdl::api::Core().SDL_GetWindowFlags)
#define SDL_GetWindowID (::gf::sdl::api::Core().SDL_GetWindowID)
#define SDL_GetWindowPosition (::gf::sdl::api::Core().SDL_GetWindowPosition)
#define SDL_GetWindowSize (::gf::sdl::api::Core().SDL_GetWindowSize)
#define SDL_GetWindowDisplayIndex (::gf::sdl::api::Core().SDL_GetWindowDisplayIndex)
#define SDL_GetWindowSurface (::gf::sdl::api::Core().SDL_GetWindowSurface)
#define SDL_InitSubSystem (::gf::sdl::api::Core().SDL_InitSubSystem)
#define SDL_JoystickAttachVirtual (::gf::sdl::api::Core().SDL_JoystickAttachVirtual)
#define SDL_JoystickClose (::gf::sdl::api::Core().SDL_JoystickClose)
#define SDL_JoystickDetachVirtual (::gf::sdl::api::Core().SDL_JoystickDetachVirtual)
#define SDL_JoystickGetDeviceInstanceID (::gf::sdl::api::Core().SDL_JoystickGetDeviceInstanceID)
#define SDL_JoystickInstanceID (::gf::sdl::api::Core().SDL_JoystickInstanceID)
#define SDL_JoystickOpen (::gf::sdl::api::Core().SDL_JoystickOpen)
#define SDL_JoystickSetVirtualAxis (::gf::sdl::api::Core().SDL_JoystickSetVirtualAxis)
#define SDL_JoystickSetVirtualButton (::gf::sdl::api::Core().SDL_JoystickSetVirtualButton)
#define SDL_LockSurface (::gf::sdl::api::Core().SDL_LockSurface)
#define SDL_MapRGB (::gf::sdl::api::Core().SDL_MapRGB)
#define SDL_NewAudioStream (::gf::sdl::api::Core().SDL_NewAudioStream)
#define SDL_NumJoysticks (::gf::sdl::api::Core().SDL_NumJoysticks)
#define SDL_PollEvent (::gf::sdl::api::Core().SDL_PollEvent)
#define SDL_PushEvent (::gf::sdl::api::Core().SDL_PushEvent)
// Cleanup calls load an unopened library like any other call. Destructors therefore check first
// that there is something to undo, as ~SdlAudio does with open_.
#define SDL_QuitSubSystem (::gf::sdl::api::Core().SDL_QuitSubSystem)
#define SDL_RenderClear (::gf::sdl::api::Core().SDL_RenderClear)
#define SDL_RenderCopy (::gf::sdl::api::Core().SDL_RenderCopy)
#define SDL_RenderCopyExF (::gf::sdl::api::Core().SDL_RenderCopyExF)
#define SDL_RenderFillRect (::gf::sdl::api::Core().SDL_RenderFillRect)
#define SDL_RenderFlush (::gf::sdl::api::Core().SDL_RenderFlush)
#define SDL_RenderGetScale (::gf::sdl::api::Core().SDL_RenderGetScale)
#define SDL_RenderLogicalToWindow (::gf::sdl::api::Core().SDL_RenderLogicalToWindow)
#define SDL_RenderPresent (::gf::sdl::api::Core().SDL_RenderPresent)
#define SDL_RenderReadPixels (::gf::sdl::api::Core().SDL_RenderReadPixels)
#define SDL_RenderSetClipRect (::gf::sdl::api::Core().SDL_RenderSetClipRect)
#define SDL_RenderSetLogicalSize (::gf::sdl::api::Core().SDL_RenderSetLogicalSize)
#define SDL_ResetHint (::gf::sdl::api::Core().SDL_ResetHint)
#define SDL_SetHint (::gf::sdl::api::Core().SDL_SetHint)
#define SDL_SetHintWithPriority (::gf::sdl::api::Core().SDL_SetHintWithPriority)
#define SDL_SetRenderDrawBlendMode (::gf::sdl::api::Core().SDL_SetRenderDrawBlendMode)
#define SDL_SetRenderDrawColor (::gf::sdl::api::Core().SDL_SetRenderDrawColor)
#define SDL_SetRenderTarget (::gf::sdl::api::Core().SDL_SetRenderTarget)
#define SDL_SetTextureAlphaMod (::gf::sdl::api::Core().SDL_SetTextureAlphaMod)
#define SDL_SetTextureBlendMode (::gf::sdl::api::Core().SDL_SetTextureBlendMode)
#define SDL_SetTextureColorMod (::gf::sdl::api::Core().SDL_SetTextureColorMod)
#define SDL_SetTextureScaleMode (::gf::sdl::api::Core().SDL_SetTextureScaleMode)
#define SDL_SetWindowFullscreen (::gf::sdl::api::Core().SDL_SetWindowFullscreen)
#define SDL_SetWindowIcon (::gf::sdl::api::Core().SDL_SetWindowIcon)
#define SDL_SetWindowMinimumSize (::gf::sdl::api::Core().SDL_SetWindowMinimumSize)
#define SDL_SetWindowPosition (::gf::sdl::api::Core().SDL_SetWindowPosition)
#define SDL_SetWindowSize (::gf::sdl::api::Core().SDL_SetWindowSize)
#define SDL_SoftStretchLinear (::gf::sdl::api::Core().SDL_SoftStretchLinear)
#define SDL_UnlockSurface (::gf::sdl::api::Core().SDL_UnlockSurface)
#define SDL_UpdateTexture (::gf::sdl::api::Core().SDL_UpdateTexture)
#define SDL_UpdateWindowSurfaceRects (::gf::sdl::api::Core().SDL_UpdateWindowSurfaceRects)
#define SDL_WaitEventTimeout (::gf::sdl::api::Core().SDL_WaitEventTimeout)
#define SDL_WasInit (::gf::sdl::api::Core().SDL_WasInit)
// Frees memory from SDL's allocator, which need not be the C library's. A buffer handed over to a
// Mix_Chunk must come from SDL_malloc, because SDL_mixer releases it with SDL_free.
#define SDL_free (::gf::sdl::api::Core().SDL_free)
#define SDL_malloc (::gf::sdl::api::Core().SDL_malloc)
// From here the accessor is Mixer(), so a Mix_ call tests the mixer's flag only. Pairing a name
// with the wrong accessor does not compile, since the other tables lack that member.
#define Mix_AllocateChannels (::gf::sdl::api::Mixer().Mix_AllocateChannels)
#define Mix_CloseAudio (::gf::sdl::api::Mixer().Mix_CloseAudio)
#define Mix_FreeChunk (::gf::sdl::api::Mixer().Mix_FreeChunk)
#define Mix_HaltChannel (::gf::sdl::api::Mixer().Mix_HaltChannel)
#define Mix_OpenAudio (::gf::sdl::api::Mixer().Mix_OpenAudio)
#define Mix_Pause (::gf::sdl::api::Mixer().Mix_Pause)
#define Mix_PlayChannel (::gf::sdl::api::Mixer().Mix_PlayChannel)
#define Mix_Playing (::gf::sdl::api::Mixer().Mix_Playing)
#define Mix_QuerySpec (::gf::sdl::api::Mixer().Mix_QuerySpec)
#define Mix_QuickLoad_RAW (::gf::sdl::api::Mixer().Mix_QuickLoad_RAW)
#define Mix_Resume (::gf::sdl::api::Mixer().Mix_Resume)
#define Mix_Volume (::gf::sdl::api::Mixer().Mix_Volume)
#define TTF_CloseFont (::gf::sdl::api::Ttf().TTF_CloseFont)
#define TTF_FontLineSkip (::gf::sdl::api::Ttf().TTF_FontLineSkip)
#define TTF_Init (::gf::sdl::api::Ttf().TTF_Init)
#define TTF_OpenFont (::gf::sdl::api::Ttf().TTF_OpenFont)
#define TTF_Quit (::gf::sdl::api::Ttf().TTF_Quit)
#define TTF_RenderUTF8_Blended_Wrapped (::gf::sdl::api::Ttf().TTF_RenderUTF8_Blended_Wrapped)
#define TTF_SetFontHinting (::gf::sdl::api::Ttf().TTF_SetFontHinting)
#define TTF_SetFontWrappedAlign (::gf::sdl::api::Ttf().TTF_SetFontWrappedAlign)
#define TTF_SizeUTF8 (::gf::sdl::api::Ttf().TTF_SizeUTF8)
// Both go through Image(), so a program that neither loads nor saves a picture this way does not
// load SDL_image for them.
#define IMG_Load (::gf::sdl::api::Image().IMG_Load)
#define IMG_SavePNG (::gf::sdl::api::Image().IMG_SavePNG)
#endif
