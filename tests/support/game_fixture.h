#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>

#include "platform/headless/headless_backend.h"
#include "platform/log.h"
#include "platform/pref_store.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/settings.h"
#include "play/game_choice.h"
#include "play/game_manager.h"
#include "play/puzzle_input.h"
#include "screens/game_scene.h"
#include "store/map_records.h"

namespace gf::test {

// The real game screen, headless, prepared and open for input. Boards are
// drawn as text, top row first, one digit (the colour kind) per cell.
class GameFixture : public ::testing::Test {
 protected:
  void OpenLevel(int level, uint64_t seed = 7) {
    SetPrefs(&prefs);
    InstallSettings({});
    MapRecords::LoadMapValues();
    Rng().Seed(seed);
    RegisterGameScene(rt);
    ASSERT_TRUE(LoadGameScreenNow(rt, GameChoice::Level(level)));
    // Ready once the loading window has slid away and the level-ready
    // banner is up (the reader armed itself long before).
    ASSERT_TRUE(hb.RunUntil([&] { return gm() && gm()->animStat == ANIM_STAT::LVLREADY; }, 900));
    hb.Frame();
  }
  void TearDown() override {
    SetPrefs(nullptr);
    InstallSettings({});
  }

  GameManager* gm() {
    Object* d = rt.Find("GameDirector");
    return d ? d->GetComponent<GameManager>() : nullptr;
  }
  PuzzleInput* reader() { return rt.Find("GameDirector")->GetComponent<PuzzleInput>(); }

  void DrawBoard(const std::array<const char*, 7>& rows) {
    Board& b = gm()->board;
    for (int row = 0; row < 7; ++row) {
      const int y = 6 - row;
      for (int x = 0; x < 6; ++x) {
        Object* gem = b.GetGem(x, y);
        ASSERT_NE(gem, nullptr);
        SendMessage(gem, kSetKind,
                    static_cast<E_ColorType>(rows[static_cast<size_t>(row)][x] - '0'));
        b.SetGem(x, y, gem);
      }
    }
  }
  std::string Kinds() const {
    std::ostringstream out;
    Board& b = const_cast<GameFixture*>(this)->gm()->board;
    for (int y = 6; y >= 0; --y) {
      for (int x = 0; x < 6; ++x) out << static_cast<int>(b.GetGemKind(x, y));
      if (y) out << '/';
    }
    return out.str();
  }

  Vec2 ScreenOfCell(int x, int y) { return rt.camera.WorldToScreenPoint(Board::IdxToPos(x, y, 0)); }

  // A finger-free mouse drag from the centre of cell (x, y) by (dx, dy)
  // pixels, over a few frames, then released.
  void Drag(int x, int y, float dx, float dy) {
    const Vec2 from = ScreenOfCell(x, y);
    hb.input().Press(from);
    hb.Frame();
    for (int i = 1; i <= 3; ++i) {
      hb.input().MoveTo(
          {from.x + dx * static_cast<float>(i) / 3, from.y + dy * static_cast<float>(i) / 3});
      hb.Frame();
    }
    hb.input().Release();
    hb.Frame();
  }

  // Frames until the turn is over and input has reopened.
  bool SettleTurn(int maxFrames = 900) {
    return hb.RunUntil(
        [&] {
          return gm()->inputStat == IN_STAT::READY && gm()->gravity.mArrangeHash.empty() &&
                 !gm()->IsRoutineRunning("DealBurstRoutine");
        },
        maxFrames);
  }

  MemoryPrefStore prefs;
  Runtime rt;
  HeadlessBackend hb{rt};
};

// No three in a row or column: along a row the kinds step by one, up a
// column they alternate two apart.
inline constexpr std::array<const char*, 7> kQuietBoard = {
    "341234", "123412", "341234", "123412", "341234", "123412", "341234",
};

}  // namespace gf::test
