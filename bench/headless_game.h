#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/session_hosts.h"
#include "app/tap_point.h"
#include "art/sound.h"
#include "platform/headless/headless_backend.h"
#include "platform/pref_store.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "play/bot.h"
#include "play/game_manager.h"
#include "play/game_choice.h"
#include "play/puzzle_input.h"
#include "screens/game_scene.h"
#include "store/map_records.h"

namespace gf::bench {

// The real game screen on the headless backend, on a store of its own,
// driven the way `gemfall play` drives it: the greedy bot's swap pressed,
// dragged and released through the player's input path. For benchmarks and
// the allocation test, which need to stop at chosen moments of a turn.
class HeadlessGame {
 public:
  HeadlessGame(int level, bool infinite, uint64_t seed) {
    SetPrefs(&prefs);
    MapRecords::LoadMapValues();
    // Clips last as long as the real sounds, as in `gemfall play`.
    backend.audio().clipSeconds = art::ClipSeconds;
    RegisterGameScene(rt);
    Load(level, infinite, seed);
  }
  ~HeadlessGame() { SetPrefs(nullptr); }
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // A fresh game screen for the level (or an endless run).
  void Load(int level, bool infinite, uint64_t seed) {
    Rng().Seed(seed);
    LoadGameScreenNow(rt, GameChoice{level, infinite, false});
  }

  GameManager* gm() const {
    Object* d = rt.screenName() == kGameScene ? rt.Find("GameDirector") : nullptr;
    return d ? d->GetComponent<GameManager>() : nullptr;
  }

  bool LevelOver() const {
    const GameManager* g = gm();
    return !g || g->animStat == ANIM_STAT::LVLSUCCESS || g->animStat == ANIM_STAT::LVLFAIL;
  }

  // The board is open and at rest, as a player sees it before a swap.
  bool CanSwap() const {
    const GameManager* g = gm();
    if (!g || g->inputStat != IN_STAT::READY || !g->objReady || LevelOver()) return false;
    // A swap that burst nothing leaves animStat at SWAPPING with input open.
    if (g->animStat != ANIM_STAT::READY && g->animStat != ANIM_STAT::LVLREADY &&
        g->animStat != ANIM_STAT::SWAPPING)
      return false;
    if (!g->gravity.mArrangeHash.empty()) return false;
    if (g->infiniteMode && rt.Find("PopupMarathon")) return false;
    return g->puzzleInput && g->puzzleInput->waiting;
  }

  // Endless play opens with the marathon pop-up, which waits for a tap.
  bool PopupWaiting() const {
    const GameManager* g = gm();
    return g && g->infiniteMode && g->inputStat != IN_STAT::BLOCK && rt.Find("PopupMarathon");
  }
  void TapPopup() {
    std::string why;
    if (const std::optional<Vec2> at = TapPoint(rt, "PopupMarathon", &why)) {
      backend.input().Press(*at);
      backend.Frame();
      backend.input().Release();
    }
    backend.Frame();
  }

  // Frames (tapping the pop-up away) until a swap can be made.
  bool RunUntilSwappable(int maxFrames) {
    for (int f = 0; f < maxFrames; ++f) {
      if (CanSwap()) return true;
      if (PopupWaiting()) {
        TapPopup();
        ++f;
      } else {
        backend.Frame();
      }
    }
    return CanSwap();
  }

  // The bot's swap of the board as it is: press on the gem, drag towards the
  // neighbour, let go, a frame each. False when there is no allowed swap.
  bool SwapBest() {
    GameManager* g = gm();
    if (!g) return false;
    const std::optional<BotMove> m = PickBotMove(g->board);
    if (!m) return false;
    const Vec3 centre{float(m->x + 1), float(m->y + 1), 0};
    const Vec3 to{float(TargetX(*m) + 1) * 0.45f + centre.x * 0.55f,
                  float(TargetY(*m) + 1) * 0.45f + centre.y * 0.55f, 0};
    backend.input().Press(rt.camera.WorldToScreenPoint(centre));
    backend.Frame();
    backend.input().MoveTo(rt.camera.WorldToScreenPoint(to));
    backend.Frame();
    backend.input().Release();
    backend.Frame();
    return true;
  }

  // A burst pass, a drop or the settling is under way.
  bool InCascade() const {
    const GameManager* g = gm();
    if (!g) return false;
    return g->animStat == ANIM_STAT::BURSTING || g->animStat == ANIM_STAT::DROPPING ||
           g->animStat == ANIM_STAT::ARRANGING || !g->gravity.mArrangeHash.empty() ||
           g->IsRoutineRunning("DealBurstRoutine");
  }

  MemoryPrefStore prefs;
  Runtime rt;
  HeadlessBackend backend{rt};
};

}  // namespace gf::bench
