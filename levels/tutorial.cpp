// The tutorial's loader and routines, members of the level catalogue.

#include "levels/tutorial.h"

#include "board/gem_supply.h"
#include "levels/level_host.h"
#include "levels/level_manager.h"
#include "levels/tutorial_host.h"
#include "platform/log.h"
#include "platform/object.h"

namespace gf {
namespace {

// Rows of the patch from the top (y = 3) down; columns x = 1 to 5. The
// outer rows mirror each other round the middle one.
constexpr int kPatch[3][5] = {
    {1, 2, 1, 2, 0},
    {3, 0, 4, 3, 4},
    {1, 2, 1, 2, 0},
};

TutorHost* TutorOf(LevelManager& c) {
  if (!c.tutor && c.gameObject()) c.tutor = c.gameObject()->GetComponent<TutorHost>();
  TutorHost* host = c.tutor;
  if (!host) Log::Error("<color=red>tutorial: no director to show the finger</color>");
  return host;
}

}  // namespace

int Tutor1::Slot(int x, int y) {
  if (x < kMinX || x > kMaxX || y < kMinY || y > kMaxY) return -1;
  return kPatch[kMaxY - y][x - kMinX];
}

LevelInfo Tutor1::Info() {
  LevelInfo info(kLevelNo, "Tutor");
  info.vitalPoint = 1500;
  info.maxMove = 10;
  // No burst leaves an essence gem while the player learns the swap.
  info.ableSplash = false;
  info.ableOneMore = false;
  info.ableAllSame = false;
  return info;
}

void LevelManager::LoadTutor1() {
  LevelHost* host = Host();
  if (!host) return;
  host->Supply().SetLevelInfo(Tutor1::Info());
  host->Supply().SetLevelGemKind(Tutor1::kGemKind);
  arrangeFunction = "ArrangeTutor1Routine";
}

Routine LevelManager::ArrangeTutor1Routine() {
  if (TutorHost* tutor = TutorOf(*this)) {
    for (int x = Tutor1::kMinX; x <= Tutor1::kMaxX; ++x)
      for (int y = Tutor1::kMinY; y <= Tutor1::kMaxY; ++y)
        tutor->MakeTutorObject(x, y, Tutor1::Slot(x, y));
  }
  scenarioFunction = "Totur1Routine";
  // ArrangeLevelObjects sets the display up again as soon as this step
  // returns; both run, as the level has always done.
  if (LevelHost* host = Host()) host->InitUI();
  co_await Wait(0);
}

Routine LevelManager::Totur1Routine() {
  TutorHost* tutor = TutorOf(*this);
  if (!tutor) co_return;
  const Vec2 from{Tutor1::kFromX, Tutor1::kFromY};
  const Vec2 to{Tutor1::kToX, Tutor1::kToY};
  tutor->ActiveInput(false);
  co_await Wait(0.3);
  int shown = 0;
  co_await Wait(0.2);
  tutor->ShowTutorLine(true);
  for (;;) {
    tutor->MakeFinger(from);
    co_await Wait(0.5);
    tutor->ActiveFinger(true);
    co_await Wait(0.5);
    // The slide itself takes 0.6 s; the finger rests on the last cell.
    tutor->MoveFinger(to);
    co_await Wait(0.9);
    tutor->ActiveFinger(false);
    co_await Wait(0.2);
    tutor->DestroyFinger();
    if (++shown >= Tutor1::kDemonstrations) break;
    co_await Wait(0.2);
  }
  co_await Wait(0.3);
  tutor->ShowTutorLine(false);
  tutor->ActiveInput(true);
  if (LevelHost* host = Host()) host->LevelReady();
}

}  // namespace gf
