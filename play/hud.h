#pragma once

#include <vector>

#include "matching/burst_feedback.h"
#include "platform/math.h"
#include "platform/message.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "play/game_audio.h"

namespace gf {

class Component;
class Runtime;
class SpriteRenderer;
class TextRenderer;
struct LevelInfo;
struct PlayCounters;

// The combo timer and the edge clouds are actors of screens/, above this
// layer; their settings are reached by these messages, which the game
// screen's layout answers on the gauge and on each cloud.
inline const Message<Vec3> kSetViewPos{"SetViewPos"};
inline const Message<float> kSetRestoreTime{"SetRestoreTime"};

// The game screen's heads-up display: level label, moves, score, goal or best
// score, pearls, hearts, combo, the vital bar, the label backgrounds, the
// background picture, the combo gauge and the edge clouds, the level-start
// effects, and the sound (`audio`). The director owns one for a visit of the
// screen, hands it the counters and the level it shows (read at every
// refresh, never written but by ApplyLevelCounters) and lends it the
// component its routines run on.
class GameHud : public BurstFeedback {
 public:
  static constexpr const char* kFxRoutine = "FxRoutine";
  // Templates the level-start effects make.
  static constexpr const char* kIceHitTemplate = "IceHit";
  static constexpr const char* kBlindTemplate = "Blind";
  // The game screen's names for the combo gauge and the four clouds.
  static constexpr const char* kGaugeName = "ComboGauge";
  static constexpr const char* kTutorLineName = "UITutorLine";
  static constexpr const char* kCloudLeftName = "CloudLeft";
  static constexpr const char* kCloudRightName = "CloudRight";
  static constexpr const char* kCloudDownName = "CloudDown";
  static constexpr const char* kCloudUpName = "CloudUp";
  static constexpr float kBlindDepth = -1;

  GameHud(const PlayCounters& counters, const LevelInfo& lvlInfo, const int& lvlNo,
          const bool& infiniteMode, const int& lastScore);

  // The component the level-start effects and the music run on.
  void SetHost(Component* host);

  GameAudio audio;

  TextRenderer* labelName = nullptr;
  TextRenderer* textMove = nullptr;
  TextRenderer* textScore = nullptr;
  TextRenderer* textVital = nullptr;
  TextRenderer* textBulb = nullptr;
  TextRenderer* textHeart = nullptr;
  TextRenderer* textCombo = nullptr;
  Object* vitalBar = nullptr;
  SpriteRenderer* bgLabel = nullptr;
  SpriteRenderer* bgName = nullptr;
  SpriteRenderer* sprtbgWnd = nullptr;
  Vec3 vitalScale{1, 1, 1};  // the bar's full size, taken at the first InitUI

  Object* uiHeart = nullptr;
  Object* uiBulb = nullptr;
  Object* uiVital = nullptr;
  Object* uiValueHeart = nullptr;
  Object* uiValueBulb = nullptr;
  Object* uiValueVital = nullptr;
  Object* labelInfinite1 = nullptr;
  Object* labelInfinite2 = nullptr;
  SpriteRenderer* vitalBarRight = nullptr;
  ObjectRef loadingWnd;  // goes by itself once it has slid away

  ObjectRef gauge;
  ObjectRef cloudLeft, cloudRight, cloudDown, cloudUp;
  // The gauge's drain time, which the clouds' colour steps span.
  float comboTime = 1.7f;

  // Where the smoke covers go (the settling moves them); not owned.
  std::vector<Object*>* blindAnims = nullptr;

  // Finds every part by name: the texts and pictures, the icons, the loading
  // window, the gauge and the clouds, and the sound players.
  void FindParts(Runtime& rt);

  // The counters a level starts from: the goal and the moves of the level,
  // or in infinite play the run's bar of 330, 999 moves and the essence
  // chances of its first stage step.
  static void ApplyLevelCounters(LevelInfo& lvlInfo, PlayCounters& counters, bool infiniteMode);

  // The display set-up of a new level, after ApplyLevelCounters: hides what
  // the mode does not use (hearts and pearls in infinite play, the goal on a
  // pearl level, the pearls on a point level, the stage labels in scenario
  // play), writes the level label and the hearts, takes the vital bar's
  // full size, refreshes the bar and the texts and applies the sound mode.
  void InitUI();
  // The board is ready: the loading window slides away and the level-start
  // effects begin (FxRoutine, on the host).
  void RevealBoard();

  // BurstFeedback.
  void PlayPop() override { audio.PlayPop(); }
  void PlayBlast() override { audio.PlayBlast(); }
  void PlayFizzle() override { audio.PlayFizzle(); }
  // The score, moves and goal (or pearl) texts.
  void DisplayInfo() override;
  // The vital bar shrinks as the goal comes closer; on a scenario point level
  // its right end goes once the goal is reached. Pearl levels keep the bar.
  void UpdateVitalBar() override;
  // A burst pass with more to come: the combo text, the gauge restarts, and
  // the clouds show at the edges for the gauge's drain time.
  void ShowCombo(int comboCount) override;

  void ShowComboCount(int comboCount);
  void ShowHearts(int hearts);
  // Both label backgrounds: the bar colour, a touched gem's colour, grey.
  void SetLabelColor(Color color);
  // Each cloud's place at its screen edge, from the fitted camera's corners,
  // at the banner depth; each keeps its other coordinate.
  void PlaceClouds(Vec3 camLeftDown, Vec3 camRightUp);
  // The clouds back out of view (a combo's end, the level's end).
  void RestoreClouds();
  // The gauge's drain time (infinite play lengthens it stage by stage).
  void SetComboTime(float seconds);
  void PauseCombo();
  void ResumeCombo();

  // Level-start effects: the advert banner goes after 1.5 s, then the level's
  // smoke covers appear, each after an ice burst on its spot.
  Routine FxRoutine();
  // count different spots among the inner cells (world x 2 … xSize − 1,
  // y 2 … ySize − 1, at kBlindDepth), drawn from the shared generator; at
  // most as many as there are such spots.
  static std::vector<Vec3> PickBlindPositions(int count);

 private:
  // The gauge and the clouds, looked up when first needed: the clouds are
  // placed before the other parts are found.
  void FindCombo();
  template <class F>
  void ForEachCloud(F&& fn);

  const PlayCounters& counters_;
  const LevelInfo& lvlInfo_;
  const int& lvlNo_;
  const bool& infiniteMode_;
  const int& lastScore_;
  Component* host_ = nullptr;
  bool scaleTaken_ = false;
  bool comboLooked_ = false;
};

}  // namespace gf
