#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "art/makers.h"
#include "art/once_slot.h"
#include "art/picture.h"
#include "art/sound.h"

namespace gf::art {
namespace {

struct Entry {
  std::string name;
  Image (*make)(int);
  int arg;
};

std::vector<Entry> BuildTable() {
  std::vector<Entry> t;
  auto add = [&](std::string name, Image (*make)(int), int arg = 0) {
    t.push_back({std::move(name), make, arg});
  };
  for (int k = 0; k <= 10; ++k) add("orbs_" + std::to_string(k), make::Gem, k);
  add("orbs_s", make::Pearl);
  add("Stone", make::Stone);
  add("status_frozen", make::Frozen);
  add("status_bound", make::Bound);
  add("Badge_bomb", make::Badge, 0);
  add("Badge_plus", make::Badge, 1);
  add("Badge_elec", make::Badge, 2);
  add("SelectCircle", make::TouchRing, 0);
  add("HazardCircle", make::TouchRing, 1);
  add("Blind", make::Blind);
  add("BoardCell", make::BoardCell);
  add("SkyDay", make::Sky, 0);
  add("SkyNight", make::Sky, 1);
  add("TitleSky", make::TitleSky);
  add("MapSky", make::MapSky);
  add("LoadingBack", make::LoadingBack);
  for (int b = 0; b <= 5; ++b) add("Battery" + std::to_string(b), make::Battery, b);
  add("BulbOn", make::Bulb, 1);
  add("BulbOff", make::Bulb, 0);
  const char* buttons[] = {"BTNR_NEXT", "BTNR_HEART", "BTNS_SOUND", "BTNS_FX",     "BTNS_MUTE",
                           "BtnMenu",   "BtnExit",    "BtnHelp",    "BtnRetry",    "BtnPlay",
                           "BtnInfo",   "BtnStore",   "BtnSocial",  "BtnSettings", "ButtonRound"};
  for (int i = 0; i < 15; ++i) add(buttons[i], make::RoundButton, i);
  add("ButtonWide", make::ButtonWide);
  add("Panel", make::Panel);
  add("Banner", make::Banner);
  add("HudPlate", make::HudPlate);
  add("GaugeBar", make::GaugeBar, 0);
  add("GaugeBarEnd", make::GaugeBar, 1);
  add("ComboGauge", make::GaugeBar, 2);
  add("IconHeart", make::HudIcon, 0);
  add("IconBulb", make::HudIcon, 1);
  add("IconVital", make::HudIcon, 2);
  add("LevelBtn", make::LevelBtn, 0);
  add("LevelBtnDim", make::LevelBtn, 1);
  add("Circuit", make::Circuit);
  add("CircuitSpot", make::CircuitSpot);
  add("FocusFrame", make::FocusFrame);
  add("MapWire", make::MapWire);
  add("Gear", make::Gear);
  add("Star", make::Star);
  add("Spinner", make::Spinner);
  add("Cloud", make::Cloud);
  add("Finger", make::Finger);
  add("TitleEmblem", make::TitleEmblem);
  char frame[32];
  for (int i = 0; i <= 18; ++i) {
    std::snprintf(frame, sizeof frame, "light_man_%05d", i);
    add(frame, make::LightMan, i);
  }
  for (int i = 0; i <= 7; ++i) {
    std::snprintf(frame, sizeof frame, "little_light_%05d", i);
    add(frame, make::LittleLight, i);
  }
  const char* particles[] = {"ParticleGlow",  "ParticleSpark", "ParticleSmoke",
                             "ParticleHeart", "ParticleShard", "ParticleRing"};
  for (int i = 0; i < 6; ++i) add(particles[i], make::ParticleTexture, i);
  return t;
}

// A slot is filled once, by whichever thread asks first; the others wait
// for it. That lets the start-up helpers fill the cache while the game
// thread draws its first screen.
using Slot = OnceSlot<Image>;

struct Registry {
  std::vector<Entry> table = BuildTable();
  std::vector<std::string_view> names;
  std::unordered_map<std::string_view, size_t> index;
  std::unique_ptr<Slot[]> cache;
  Registry() : cache(std::make_unique<Slot[]>(table.size())) {
    for (size_t i = 0; i < table.size(); ++i) {
      names.push_back(table[i].name);
      index.emplace(table[i].name, i);
    }
  }
};

Registry& Reg() {
  static Registry r;
  return r;
}

}  // namespace

const Image* Picture(std::string_view name) {
  Registry& r = Reg();
  const auto it = r.index.find(name);
  if (it == r.index.end()) return nullptr;
  const Entry& e = r.table[it->second];
  return r.cache[it->second].Get([&] { return e.make(e.arg); });
}

const std::vector<std::string_view>& PictureNames() {
  return Reg().names;
}

Image RenderPicture(std::string_view name) {
  const Registry& r = Reg();
  const auto it = r.index.find(name);
  if (it == r.index.end()) return {};
  const Entry& e = r.table[it->second];
  return e.make(e.arg);
}

namespace {

// Sounds first: the music tracks are the longest single jobs, and the title
// plays one as soon as it opens.
size_t JobCount() {
  return SoundNames().size() + PictureNames().size();
}

template <class Sounds, class Pictures>
void RunJob(size_t i, Sounds sound, Pictures picture) {
  const auto& sounds = SoundNames();
  if (i < sounds.size()) {
    sound(sounds[i]);
  } else {
    picture(PictureNames()[i - sounds.size()]);
  }
}

// Each helper thread got a malloc arena of its own, which keeps the freed
// scratch buffers (canvases, music buses) resident for good; hand them back.
void ReturnScratchMemory() {
  malloc_trim(0);
}

unsigned Cores() {
  return std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
}

// Starts up to `count` threads running `body`, as many as the system gives.
std::vector<std::thread> StartHelpers(unsigned count, const std::function<void()>& body,
                                      const BackgroundGeneration::ThreadStarter& start) {
  std::vector<std::thread> helpers;
  for (unsigned t = 0; t < count; ++t) {
    try {
      helpers.push_back(start(body));
    } catch (const std::system_error&) {
      break;  // a process or memory limit: the work goes on with fewer
    }
  }
  return helpers;
}

// Runs job(i) for i in [0, n) on every core; each job writes only its own
// result, so nothing is shared but the counter. A job that fails on a helper
// stops the helpers, and the failure comes out of this call once they have
// ended, as if the calling thread had met it.
template <class Job>
void SpreadOverCores(size_t n, Job job) {
  std::atomic<size_t> next{0};
  std::mutex failedLock;
  std::exception_ptr failed;
  auto work = [&] {
    for (size_t i = next++; i < n; i = next++) job(i);
  };
  auto helping = [&] {
    try {
      work();
    } catch (...) {
      next = n;
      std::lock_guard lock(failedLock);
      if (!failed) failed = std::current_exception();
    }
  };
  std::vector<std::thread> helpers =
      StartHelpers(Cores() - 1, helping, BackgroundGeneration::StartThread);
  helping();
  for (std::thread& t : helpers) t.join();
  if (failed) std::rethrow_exception(failed);
}

}  // namespace

void GenerateAll() {
  SpreadOverCores(JobCount(), [](size_t i) {
    RunJob(
        i, [](std::string_view n) { SoundClip(n); }, [](std::string_view n) { Picture(n); });
  });
  ReturnScratchMemory();
}

void RenderAll() {
  SpreadOverCores(JobCount(), [](size_t i) {
    RunJob(
        i, [](std::string_view n) { RenderSound(n); },
        [](std::string_view n) { RenderPicture(n); });
  });
}

struct BackgroundGeneration::State {
  std::atomic<size_t> next{0};
  std::atomic<unsigned> running{0};
  std::vector<std::thread> helpers;
};

std::thread BackgroundGeneration::StartThread(std::function<void()> body) {
  return std::thread(std::move(body));
}

BackgroundGeneration::BackgroundGeneration(unsigned helpers, const ThreadStarter& start)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  const unsigned n = std::max(1u, helpers);
  s.running = n;
  auto help = [&s] {
    const size_t jobs = JobCount();
    try {
      for (size_t i = s.next++; i < jobs; i = s.next++) {
        RunJob(
            i, [](std::string_view name) { SoundClip(name); },
            [](std::string_view name) { Picture(name); });
      }
    } catch (const std::exception&) {
      // Out of memory, most likely: the other helpers stop too. A slot
      // whose making failed stays empty and is made again when asked for.
      s.next = jobs;
    }
    if (--s.running == 0) ReturnScratchMemory();
  };
  s.helpers = StartHelpers(n, help, start);
  const auto missing = static_cast<unsigned>(n - s.helpers.size());
  if (missing > 0 && s.running.fetch_sub(missing) == missing) ReturnScratchMemory();
}

unsigned BackgroundGeneration::started() const {
  return static_cast<unsigned>(state_->helpers.size());
}

BackgroundGeneration::~BackgroundGeneration() {
  Wait();
}

void BackgroundGeneration::Wait() {
  for (std::thread& t : state_->helpers)
    if (t.joinable()) t.join();
}

unsigned BackgroundGeneration::DefaultHelpers() {
  return std::min(kMaxHelpers, std::max(1u, Cores() - 1));
}

}  // namespace gf::art
