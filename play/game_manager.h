#pragma once

#include <string>
#include <vector>

#include "board/board.h"
#include "board/board_types.h"
#include "board/gem_supply.h"
#include "gravity/anim_stat.h"
#include "gravity/gravity.h"
#include "matching/burst_feedback.h"
#include "matching/burst_records.h"
#include "matching/burst_resolver.h"
#include "matching/play_counters.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "play/director_hosts.h"
#include "play/game_statics.h"
#include "play/gem_action.h"
#include "play/hud.h"
#include "play/in_stat.h"
#include "play/turn.h"

namespace gf {

class EffectPools;
class PuzzleInput;
class SpriteRenderer;

// The game screen's director, on the object "GameDirector" beside the level
// catalogue (LevelManager), the touch reader (PuzzleInput) and the effect
// pools. It owns the board and one object per concern of the rules, prepares
// the level, runs the turn cycle and hands each phase to the next by
// starting routines by name.
//
// Besides being a component it derives only from two structs of class-wide
// values, GameStatics (the level and mode carried across screen loads, the
// sound settings) and BoardConst (pool sizes, parking places, depths): the
// game's rules name them as the director's own, GameManager::lvlNo,
// GameManager::readyPos, and its member functions read them unqualified.
// What others ask of it is answered by members: the catalogue, the tutorial,
// the settle loop and the gem actors (GemDirector, found with
// GetInterface) through `hosts`; "DropGemRoutine", "ArrangeGemRoutine" and
// "EndMove" by `gravity`, declared in its message table (DeclareGravity).
class GameManager : public ComponentT<GameManager>, public GameStatics, public BoardConst {
 public:
  static void DeclareMessages(MessageTable<GameManager>& t);

  GameManager();
  ~GameManager() override;

  // The turn, on plain data (play/turn.h). The fields below it are views of
  // its state under the names the rest of the game reads.
  Turn turn;
  IN_STAT& inputStat = turn.inputStat;
  ANIM_STAT& animStat = turn.animStat;
  Object*& pickedGem = turn.pickedGem;
  DC& touchDirc = turn.touchDirc;
  Vec3& touchDirection = turn.touchDirection;
  Vec3& targetPos1 = turn.targetPos1;
  Vec3& targetPos2 = turn.targetPos2;
  bool& preShock = turn.preShock;

  // The director's answers to the catalogue, the tutorial, gravity and the
  // gem actors.
  DirectorHosts hosts{*this};

  // The rules, on plain data.
  Board board;
  GemSupply supply;
  BurstRecords records;
  PlayCounters counters;
  BurstResolver resolver;
  Gravity gravity;
  int lastScore = 0;  // best infinite-play score
  // What the player sees and hears of them.
  GameHud hud;

  // What the turn shows: the touch wave on the picked gem, the level's
  // background colour.
  Object* lastTouchPointer = nullptr;
  Color bgColor{1, 1, 1, 1};

  // Level state.
  int tryCount = 0;
  int rebirth = 0;  // revives used in this attempt, 0 to 3
  // What the last level end gave: its battery rating (scenario) and the
  // points it added for moves and essences left.
  int endRating = 0;
  int endBonus = 0;
  // Stored when the level was won, before the level end showed it: the
  // score with the points for moves and essences left, and whether it was a
  // first clear that earned a heart.
  int storedScore = 0;
  bool endHeart = false;
  bool uxMenu = false;
  bool helpShown = false;  // the help pages are open; with uxMenu the level stands still
  ObjectRef endingObj;  // the level-end banner while it shows
  bool objReady = false;
  ObjectRef introObject;  // the level-ready banner, which may destroy itself
  Vec3 camLeftDown{};
  Vec3 camRightUp{};
  Vec3 posMenu{};

  // Scene objects found while preparing.
  Object* rootObj = nullptr;
  Object* menuBtn = nullptr;
  Object* menuObj = nullptr;
  Object* restoreObj = nullptr;
  Object* helpObj = nullptr;
  Object* resultObj = nullptr;
  EffectPools* pools = nullptr;
  PuzzleInput* puzzleInput = nullptr;

  // Lifecycle: the screen's opening.
  void Awake() override;
  void Start() override;

  // Preparation.
  Routine PrepareLevelRoutine();
  void FitCamera();
  void PrepareDrop();
  void LevelReady();
  Routine ReadyInputRoutine();

  // The turn cycle.
  void BeginTouch();
  void MoveTouch();
  void EndTouch();
  void SwapGems();
  void SettleMovingGems();
  void CheckDraggingEnd();
  Routine BlockInputRoutine(float timeout);
  Routine BlinkBgRoutine();
  void RestoreBgColor();
  void OnRestorePos(Object* obj);
  Routine DealBurstRoutine();

  // The touch reader's gates.
  bool AbleUxInput() const;
  bool CheckLevelStatus();

  // The display set-up after the arrange step (asked by the catalogue).
  void InitUI();
  Routine FxRoutine();
  Routine PlayBgmRoutine();

  // The level flow, asked by the settle loop too.
  bool CheckFinish();
  // The infinite-play stage step (play/infinite_mode.cpp).
  void UpdateInfiniteStat();

  // What the tutorial drives (play/tutorial_ops.cpp).
  ObjectRef fingerPointer;
  void MakeTutorObject(int x, int y, int kint);
  void ActiveInput(bool toggle);
  void MakeFinger(Vec2 pos);
  void MoveFinger(Vec2 pos);
  void ActiveFinger(bool toggle);
  void DestroyFinger();
  void ShowTutorLine(bool toggle);

  // The heads-up display and sound, which the burst resolution also
  // reports to.
  void DisplayInfo() { hud.DisplayInfo(); }
  void UpdateVitalBar() { hud.UpdateVitalBar(); }
  void PlayShock() { hud.audio.PlayShock(); }
  void PlayBuzz() { hud.audio.PlayBuzz(); }

  // The combo gauge has run down after the last burst pass.
  void OnEndCombo();

  // The level end.
  Routine LevelEndRoutine();
  int BatteryRating() const;
  static constexpr int kLevelEndMovePoint = 5000;
  static constexpr int kLevelEndEssencePoint = 1000;
  // The points the level end will add for the moves and essences left.
  int LevelEndBonus() const;
  void StoreWin();
  void FillResultPanel(const std::string& title);

  // Stored counts (hearts, tries) can be anything a tampered store holds;
  // adding to them stops at the top of the range instead of wrapping.
  static int AddCapped(int value, int add);

  // Buttons and menus.
  void OnNextGame();
  void Revive();
  // The moves a revive gives after `revivesBefore` revives: 7, 5, then 3.
  static int ReviveMoves(int revivesBefore);
  void OnLoadNLevel();
  void OnRestore();
  void OnExit();
  void OnMenu();
  void OnMenuCancel();
  void OnHwMenu();
  void OnHwEscape();
  void OnSound();
  void OnHelp();
  void OnHelpOut();
  void OnSettings();
  void OnReqHeart();
  void OnCloseMarathonStart();
  void OnFbFeedCB(bool ok);
  void OnFbReqAppCB(bool ok);
  void OnInterstitialOpened();
  void OnInterstitialClosed();
  void OnApplicationWillPause();
  // The window lost focus or was minimised: play time and music stop until
  // it comes back.
  void OnApplicationFocus(bool focused);
  void OnApplicationPause(bool paused);

  const char* TypeName() const override { return "GameManager"; }
  void DumpState(nlohmann::json& out) const override;

 private:
  Object* PopCWaveAnim();
  Object* PopSmokeAnim();
  void FindSceneObjects();
  void TintBackground(Color c);
  void GiveHearts(int count);
  bool HasLoader(int level) const;
  void SetAway(bool away);
  bool away_ = false;
};

}  // namespace gf
