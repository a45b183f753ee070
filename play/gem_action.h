#pragma once

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/board_types.h"
#include "board/gem_actor_base.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/message.h"
#include "platform/tween.h"

namespace gf {

class Object;
class SpriteRenderer;
class Tweener;

// To a gem: the swap movement towards a world position.
inline const Message<Vec3> kOnDragging{"OnDragging"};
// From the picked gem to the director: its swap movement has ended.
inline const Message<void> kSettleMovingGems{"SettleMovingGems"};

// What a gem reads of its director, found on "GameDirector" with
// GetInterface: the director's component is one (the lab's) or holds one
// (the game's, in its DirectorHosts).
class GemDirector {
 public:
  virtual ~GemDirector() = default;
  // The gem picked by the current touch, none when idle.
  virtual Object* GetPickedGem() const = 0;
  virtual bool IsInfiniteMode() const = 0;
};

// The actor on every gem object: shows the gem (its kind's picture and a
// hazard overlay on the child "Status") and plays on screen what the board
// logic has already decided.
//
// Queued moves ("OnPendingMove") play one after another, each from where the
// gem stands when it begins; when the queue runs out the gem reports
// "EndMove" with itself to the director, once per emptied queue. The swap
// ("OnDragging") is a movement of its own outside the queue, and only the
// director's picked gem reports its end ("SettleMovingGems").
class GemAction : public ComponentT<GemAction, GemActorBase> {
 public:
  static void DeclareMessages(MessageTable<GemAction>& t);

  // Where the colour table comes from: the colour of the texel (x right of,
  // y above the lower-left corner) of the named picture, nullopt when the
  // picture is unknown. The screen that owns the pictures installs it; until
  // then a built-in table of body colours answers. Installing one makes the
  // next gem rebuild the shared tables.
  using PictureSampler =
      std::function<std::optional<Color>(std::string_view picture, int x, int y)>;
  static void SetPictureSampler(PictureSampler sampler);
  static constexpr int kColorTexel = 30;

  static constexpr int kPictureCount = 16;
  static constexpr int kPictureDefault = 0;
  static constexpr int kPicturePearl = 11;
  static constexpr int kPictureFrozen = 12;
  static constexpr int kPictureBound = 13;
  static constexpr const char* kStonePicture = "Stone";
  static constexpr const char* kStatusName = "Status";

  static constexpr float kDropSecondsPerRow = 0.14f;
  static constexpr float kInfiniteMoveSeconds = 0.2f;
  static constexpr float kDragSeconds = 0.25f;
  static constexpr Ease easeDrag = Ease::ExpoOut;
  static constexpr Ease easeArrangeSlide = Ease::Linear;
  static constexpr Ease easeArrangeDrop = Ease::QuadIn;

  // Shared by every gem; filled once (Init).
  static bool initialized;
  // The director's mode, copied when each gem object is made.
  static bool infiniteMode;
  static std::array<std::string, kPictureCount> sprts;
  static std::array<Color, kPictureCount> clGem;
  // elv[i]: seconds of a diagonal move down i rows, 0.25 x log3(i + 1).
  static std::vector<float> elv;

  SpriteRenderer* sprt = nullptr;
  Object* status = nullptr;
  SpriteRenderer* sprtStatus = nullptr;
  std::deque<Vec3> mMoves;  // the head is the move being played
  Tweener* tweenMain = nullptr;
  Object* gm = nullptr;  // the director's object

  void Awake() override;
  // Fills the shared tables, once.
  static void Init(int rows);

  void SetKind(E_ColorType kind) override;
  void SetHazard(int hazard) override;
  Color GetGemColor() const override;
  // Seconds of a queued diagonal move down -y rows (y <= 0).
  float GetSpeed(int y) const;

  void OnPendingMove(Vec3 toPos);
  void AppendMove(Vec3 toPos);
  void PlayMove(Vec3 toPos);
  void OnPlayMove(int param);

  void OnDragging(Vec3 toPos);
  void OnMoveTweenComplete(int picked);

  void SettleReady();
  void OnSettleReady(int param);

  void OnApplicationWillPause();
  void OnApplicationPause(bool paused);
  void OnApplicationFocus(bool focused);

  void OnTouchBegin();
  void OnTouchEnd();
  void OnTriggerEnter(Object* other);

  const char* TypeName() const override { return "GemAction"; }
  void DumpState(nlohmann::json& out) const override;

 private:
  GemDirector* Director();
  void ShowPicture(int index);
  void ShowStatus(int index);
  SpriteRenderer* Sprite();
  Tweener* MainTween();

  // Components are only ever added: with as many as when the sprite was
  // looked for and not found, there is still none (a model's gems have
  // none, and every kind or hazard they are given asks again).
  size_t noSpriteAt_ = 0;
};

// Puts the game's gem actor on a pooled gem of a rules model (the lab's, the
// bots' trials).
void AddGemAction(Object* gem);

}  // namespace gf
