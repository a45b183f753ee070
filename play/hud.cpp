/*
 * Turns the level's counters into texts, a shrinking bar and messages to the combo gauge and
 * clouds. It reads the counters, level and mode through references, so a refresh such as
 * DisplayInfo or UpdateVitalBar takes no values and shows whatever they hold at that moment.
 * SetHost should come before RevealBoard, which needs a component to run FxRoutine on, and
 * FindParts before InitUI, which writes to the parts found. The gauge and clouds are looked up
 * separately, by FindCombo, on first use.
 */
#include "play/hud.h"

#include <algorithm>
#include <string>

#include "ads/ad_manager.h"
#include "board/board.h"
#include "board/level_info.h"
#include "board/ut.h"
#include "matching/play_counters.h"
#include "platform/component.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "platform/text_renderer.h"
#include "platform/tr.h"
#include "store/conf_manager.h"

namespace gf {
namespace {

constexpr int kInfiniteVital = 330;
constexpr int kInfiniteMoves = 999;
constexpr int kInfiniteChanceEsnc = 30;
constexpr int kInfiniteChanceOneMore = 1;

// A missing part is logged here and returned as null; the code that uses the parts skips null
// ones, so an incomplete screen still runs.
Object* Part(Runtime& rt, const char* name) {
  Object* o = rt.Find(name);
  if (!o) Log::Error(std::string("<color=red>no HUD part \"") + name + "\"</color>");
  return o;
}

// The second error needs the object to exist, so an absent part is reported once, by Part, and not
// again for its component.
template <class T>
T* PartOf(Runtime& rt, const char* name) {
  Object* o = Part(rt, name);
  T* c = o ? o->GetComponent<T>() : nullptr;
  if (o && !c)
    Log::Error(std::string("<color=red>HUD part \"") + name + "\" draws nothing</color>");
  return c;
}

void SetText(TextRenderer* t, const std::string& s) {
  if (t) t->text = s;
}

void Show(Object* o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

// Only references are kept: the arguments must be lasting objects that outlive the HUD, not
// temporaries.
GameHud::GameHud(const PlayCounters& counters, const LevelInfo& lvlInfo, const int& lvlNo,
                 const bool& infiniteMode, const int& lastScore)
    : counters_(counters),
      lvlInfo_(lvlInfo),
      lvlNo_(lvlNo),
      infiniteMode_(infiniteMode),
      lastScore_(lastScore) {}

void GameHud::SetHost(Component* host) {
  host_ = host;
  audio.host = host;
}

// Some names are looked up twice on purpose: "UIValueHeart", for example, once as the text to
// write and once as the object InitUI hides.
void GameHud::FindParts(Runtime& rt) {
  labelName = PartOf<TextRenderer>(rt, "UILabelName");
  textMove = PartOf<TextRenderer>(rt, "UIValueMove");
  textScore = PartOf<TextRenderer>(rt, "UIValueScore");
  textVital = PartOf<TextRenderer>(rt, "UIValueVital");
  textBulb = PartOf<TextRenderer>(rt, "UIValueBulb");
  textHeart = PartOf<TextRenderer>(rt, "UIValueHeart");
  textCombo = PartOf<TextRenderer>(rt, "UICombo");
  vitalBar = Part(rt, "UIVitalGauge");
  bgLabel = PartOf<SpriteRenderer>(rt, "UILabelBG");
  bgName = PartOf<SpriteRenderer>(rt, "UINameBG");
  sprtbgWnd = PartOf<SpriteRenderer>(rt, "background");

  uiHeart = Part(rt, "UIHeart");
  uiBulb = Part(rt, "UIBulb");
  uiVital = Part(rt, "UIVital");
  uiValueHeart = Part(rt, "UIValueHeart");
  uiValueBulb = Part(rt, "UIValueBulb");
  uiValueVital = Part(rt, "UIValueVital");
  labelInfinite1 = Part(rt, "UILabelInfinite1");
  labelInfinite2 = Part(rt, "UILabelInfinite2");
  vitalBarRight = PartOf<SpriteRenderer>(rt, "UIVitalGaugeRight");
  loadingWnd = Part(rt, "LoadingWnd");

  FindCombo();
  audio.FindSources(rt);
}

// With no runtime yet it returns before setting comboLooked_, so a later call tries again. Once a
// lookup has run it is not repeated, even for a part that was missing, which keeps the error from
// being logged on each combo. References already set are left alone.
void GameHud::FindCombo() {
  if (comboLooked_) return;
  Runtime* rt = host_ ? &host_->runtime() : Runtime::Current();
  if (!rt) return;
  comboLooked_ = true;
  if (!gauge) gauge = Part(*rt, kGaugeName);
  if (!cloudLeft) cloudLeft = Part(*rt, kCloudLeftName);
  if (!cloudRight) cloudRight = Part(*rt, kCloudRightName);
  if (!cloudDown) cloudDown = Part(*rt, kCloudDownName);
  if (!cloudUp) cloudUp = Part(*rt, kCloudUpName);
}

// Goal and remaining points start equal, so the vital bar begins full. Infinite play overwrites
// the level's own goal too, since UpdateVitalBar divides by it: 330 / 330.
void GameHud::ApplyLevelCounters(LevelInfo& lvlInfo, PlayCounters& counters, bool infiniteMode) {
  if (infiniteMode) {
    lvlInfo.chanceEsnc = kInfiniteChanceEsnc;
    lvlInfo.chanceOneMore = kInfiniteChanceOneMore;
    lvlInfo.vitalPoint = kInfiniteVital;
    counters.statVitalPoint = kInfiniteVital;
    counters.moveRemains = kInfiniteMoves;
  } else {
    counters.statVitalPoint = lvlInfo.vitalPoint;
    counters.moveRemains = lvlInfo.maxMove;
  }
}

// This only hides parts and never shows one again, so a HUD set up for one mode is not ready for
// another. Infinite play is tested first and therefore wins over a pearl level.
void GameHud::InitUI() {
  const bool bulbLevel = lvlInfo_.clearType != 0;
  if (infiniteMode_) {
    Show(uiHeart, false);
    Show(uiValueHeart, false);
    Show(uiBulb, false);
    Show(uiValueBulb, false);
  } else if (bulbLevel) {
    Show(uiVital, false);
    Show(uiValueVital, false);
  } else {
    Show(uiBulb, false);
    Show(uiValueBulb, false);
  }

  if (infiniteMode_) {
    SetText(labelName, "    : " + std::to_string(lvlNo_));
  } else {
    Show(labelInfinite1, false);
    Show(labelInfinite2, false);
    SetText(labelName, WithNumber(Tr("LVL: %d"), lvlNo_));
  }

  ShowHearts(ConfManager::GetHeart());

  // Taken once: a second set-up would take a bar already shrunk for full.
  if (vitalBar && !scaleTaken_) {
    vitalScale = vitalBar->localScale;
    scaleTaken_ = true;
  }
  UpdateVitalBar();
  DisplayInfo();
  audio.UpdateConfSound();
}

void GameHud::RevealBoard() {
  SendMessage(loadingWnd.Get(), "SwipeLeft");
  if (host_)
    host_->StartRoutine(FxRoutine(), kFxRoutine);
  else
    Log::Error("<color=red>GameHud: no component to run the level-start effects on</color>");
}

// The same texts carry different values by mode: in infinite play the moves text counts moves made
// instead of those left, and the vital text shows lastScore_. On a pearl level vitalPoint is the
// number of pearls wanted, so 3 of 10 reads "(3/10)".
void GameHud::DisplayInfo() {
  SetText(textScore, std::to_string(counters_.statScore));
  if (infiniteMode_) {
    SetText(textMove, std::to_string(counters_.moves));
    SetText(textVital, std::to_string(lastScore_));
  } else if (lvlInfo_.clearType == 0) {
    SetText(textMove, std::to_string(counters_.moveRemains));
    SetText(textVital, std::to_string(counters_.statVitalPoint));
  } else {
    SetText(textBulb, "(" + std::to_string(counters_.statBulbCount) + "/" +
                          std::to_string(lvlInfo_.vitalPoint) + ")");
    SetText(textMove, std::to_string(counters_.moveRemains));
  }
}

// Scales from the saved full size, so repeated refreshes do not compound. With a goal of 300, 75
// left and a full width of 2, the fill is 0.25 and the width 0.5. The clamp keeps a remainder
// below zero from mirroring the bar and one above the goal from stretching it.
void GameHud::UpdateVitalBar() {
  if (lvlInfo_.clearType != 0 || !vitalBar) return;
  const int goal = lvlInfo_.vitalPoint;
  const int left = counters_.statVitalPoint;
  // A goal of nothing is reached from the start.
  const float fill =
      goal > 0 ? std::clamp(static_cast<float>(left) / static_cast<float>(goal), 0.0f, 1.0f) : 0.0f;
  vitalBar->localScale = {fill * vitalScale.x, vitalScale.y, 1};
  // Clearing the picture is one-way: nothing in this class sets it again.
  if (!infiniteMode_ && left <= 0 && vitalBarRight) vitalBarRight->picture.clear();
}

template <class F>
void GameHud::ForEachCloud(F&& fn) {
  FindCombo();
  for (const ObjectRef* c : {&cloudLeft, &cloudRight, &cloudDown, &cloudUp})
    if (Object* o = c->Get()) fn(o);
}

// The clouds are handed comboTime with each combo, so they span the same time as the gauge that
// "Action" restarts.
void GameHud::ShowCombo(int comboCount) {
  FindCombo();
  ShowComboCount(comboCount);
  SendMessage(gauge.Get(), "Action");
  ForEachCloud([&](Object* c) { SendMessage(c, "MoveViewPos", comboTime); });
}

void GameHud::ShowComboCount(int comboCount) {
  SetText(textCombo, std::to_string(comboCount));
}

void GameHud::ShowHearts(int hearts) {
  SetText(textHeart, std::to_string(hearts));
}

void GameHud::SetLabelColor(Color color) {
  if (bgLabel) bgLabel->color = color;
  if (bgName) bgName->color = color;
}

void GameHud::PlaceClouds(Vec3 camLeftDown, Vec3 camRightUp) {
  FindCombo();
  const float z = BoardConst::layerUI;
  if (Object* c = cloudLeft.Get())
    SendMessage(c, kSetViewPos, Vec3{camLeftDown.x, c->position().y, z});
  if (Object* c = cloudRight.Get())
    SendMessage(c, kSetViewPos, Vec3{camRightUp.x, c->position().y, z});
  if (Object* c = cloudDown.Get())
    SendMessage(c, kSetViewPos, Vec3{c->position().x, camLeftDown.y, z});
  if (Object* c = cloudUp.Get())
    SendMessage(c, kSetViewPos, Vec3{c->position().x, camRightUp.y, z});
}

void GameHud::RestoreClouds() {
  ForEachCloud([](Object* c) { SendMessage(c, "RestorePos"); });
}

// The gauge is told at once; the clouds get the new time with the next ShowCombo.
void GameHud::SetComboTime(float seconds) {
  FindCombo();
  comboTime = seconds;
  SendMessage(gauge.Get(), kSetRestoreTime, seconds);
}

void GameHud::PauseCombo() {
  FindCombo();
  SendMessage(gauge.Get(), "Pause");
}

void GameHud::ResumeCombo() {
  FindCombo();
  SendMessage(gauge.Get(), "Resume");
}

// Draws at random and redraws duplicates until enough different spots are found. The upper bounds
// passed to Range are exclusive, so the spots number (xSize - 2) * (ySize - 2). A count of zero or
// less gives an empty list.
std::vector<Vec3> GameHud::PickBlindPositions(int count) {
  constexpr int kInnerSpots = (Board::xSize - 2) * (Board::ySize - 2);
  // Without this cap the loop below would never end, as no unused spot would be left to draw.
  if (count > kInnerSpots) {
    Log::Error("<color=red>" + std::to_string(count) + " smoke covers asked for, " +
               std::to_string(kInnerSpots) + " spots to put them</color>");
    count = kInnerSpots;
  }
  std::vector<Vec3> spots;
  while (static_cast<int>(spots.size()) < count) {
    const Vec3 p{static_cast<float>(Rng().Range(2, Board::xSize)),
                 static_cast<float>(Rng().Range(2, Board::ySize)), kBlindDepth};
    if (std::find(spots.begin(), spots.end(), p) == spots.end()) spots.push_back(p);
  }
  return spots;
}

// Counted from the start, the banner goes at 1.5 s, the ice bursts come at about 2 s and the
// covers at about 2.5 s. The routine reads members after its waits, so the HUD must still exist
// whenever it resumes.
Routine GameHud::FxRoutine() {
  co_await Wait(1.5);
  AdManager::BannerOff();
  AdManager::BannerReload();

  const int count = lvlInfo_.countBlind;
  if (count <= 0) co_await Wait(0);
  co_await Wait(0.5);

  Runtime* rt = Runtime::Current();
  if (host_) rt = &host_->runtime();
  // Picked once and kept across the next wait, so each cover lands exactly where its ice burst
  // was.
  const std::vector<Vec3> spots = PickBlindPositions(count);
  for (const Vec3& p : spots) rt->Instantiate(kIceHitTemplate, p);
  co_await Wait(0.5);

  for (const Vec3& p : spots) {
    Object* cover = rt->Instantiate(kBlindTemplate, p);
    // Covers are made even when no list was lent; they are then just not recorded for the settling
    // to move.
    if (cover && blindAnims) blindAnims->push_back(cover);
  }
}

}  // namespace gf
