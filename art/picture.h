#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "art/image.h"
#include "platform/math.h"

// The game's pictures, all generated in code. Names are the ones the screens
// look up (see PictureNames() for the full list):
//
//   gems        "orbs_0" (default) … "orbs_10", "orbs_s" (pearl), "Stone",
//               "status_frozen", "status_bound", "Badge_bomb", "Badge_plus",
//               "Badge_elec", "SelectCircle", "HazardCircle", "Blind" (smoke
//               cover), "BoardCell"
//   backdrops   "SkyDay", "SkyNight", "TitleSky", "MapSky", "LoadingBack"
//   rating      "Battery0" … "Battery5", "BulbOn", "BulbOff"
//   buttons     "BTNR_NEXT", "BTNR_HEART", "BTNS_SOUND", "BTNS_FX", "BTNS_MUTE",
//               "BtnMenu", "BtnExit", "BtnHelp", "BtnRetry", "BtnPlay",
//               "BtnInfo", "BtnStore", "BtnSocial", "BtnSettings", "ButtonWide",
//               "ButtonRound"
//   panels, HUD "Panel", "Banner", "HudPlate", "GaugeBar", "GaugeBarEnd",
//               "ComboGauge", "IconHeart", "IconBulb", "IconVital"
//   map         "LevelBtn", "LevelBtnDim", "Circuit", "CircuitSpot", "MapWire",
//               "FocusFrame"
//   decoration  "Gear", "Star", "Spinner", "Cloud", "Finger", "TitleEmblem",
//               "light_man_00000" … "light_man_00018",
//               "little_light_00000" … "little_light_00007"
//   particles   "ParticleGlow", "ParticleSpark", "ParticleSmoke",
//               "ParticleHeart", "ParticleShard", "ParticleRing"
//
// Pictures meant to be tinted by the game (rings, clouds, plates, faces,
// particles) are drawn in white or light neutral tones.
namespace gf::art {

// Gem pictures are 128 × 128 texels per world unit: the gem actor samples its
// colour 30 texels right of and 30 above the lower-left corner, and at this
// size that texel lies well inside every gem body.
inline constexpr int kGemTexels = 128;
inline constexpr int kGemSampleTexel = 30;

// The picture of that name, generated on first request and kept; nullptr for
// an unknown name. Safe from any thread: a picture another thread is making
// is waited for, not made twice.
const Image* Picture(std::string_view name);
// Every picture name, in a stable order.
const std::vector<std::string_view>& PictureNames();
// Makes a fresh picture without touching the cache (empty for an unknown
// name); for benchmarks and tools.
Image RenderPicture(std::string_view name);
// Generates and caches every picture and every sound, spread over the
// machine's cores, and returns once all are made.
void GenerateAll();

// Generates and caches every picture and sound on a few threads of its own
// while the caller goes on: start-up opens the window and draws the title
// meanwhile, making what the title needs itself if no helper has reached it
// yet. The results are the same pictures and sounds as made one by one. Few
// helpers, because each one's scratch buffers add to the peak of resident
// memory; the destructor waits for them.
//
// Helpers are a help, never a need: a thread that cannot be started (a
// process limit) is not started, a helper that runs out of memory stops
// (and the others with it), and whatever they leave is made on the game
// thread when it is asked for.
class BackgroundGeneration {
 public:
  static constexpr unsigned kMaxHelpers = 3;
  static unsigned DefaultHelpers();
  // Starts a thread running `body`; throws std::system_error when it cannot.
  using ThreadStarter = std::function<std::thread(std::function<void()> body)>;
  static std::thread StartThread(std::function<void()> body);

  explicit BackgroundGeneration(unsigned helpers = DefaultHelpers(),
                                const ThreadStarter& start = StartThread);
  // The helpers that did start.
  unsigned started() const;
  ~BackgroundGeneration();
  BackgroundGeneration(const BackgroundGeneration&) = delete;
  BackgroundGeneration& operator=(const BackgroundGeneration&) = delete;

  // Returns once every picture and sound is made.
  void Wait();

 private:
  struct State;
  std::unique_ptr<State> state_;
};
// The same work without keeping anything, to measure what GenerateAll costs.
void RenderAll();

// The texel of "orbs_<kind>" the gem actor samples (kGemSampleTexel right
// of and above the lower-left corner), known without making the picture, so
// that headless play needs none; nothing for other names. A test holds the
// table to the pictures.
std::optional<uint32_t> GemSampledTexel(std::string_view picture);

// The body colour of gem kind 0 (default picture) to 10, the colour found at
// the sampled texel of "orbs_<kind>". Other kinds give white.
Color GemBodyColor(int kind);

// Every picture with its name on a dark checker, followed by a greyscale copy
// of the gem row. The caller writes it out (the SDL layer saves PNG).
Image ContactSheet();

}  // namespace gf::art
