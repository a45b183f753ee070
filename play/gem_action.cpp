/*
 * Gives a gem its picture, status overlay and movement. Queued moves wait in mMoves, whose front
 * entry is the one being tweened; each completion message pops it and starts the next, and when
 * the queue runs empty the director is sent kEndMove. Drags and parking bypass the queue but use
 * the same main tweener, with completion messages of their own. Pictures, body colours and slide
 * times are class-wide tables, which Init fills on the first Awake and again after the picture
 * sampler changes.
 */
#include "play/gem_action.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "board/board.h"
#include "board/ut.h"
#include "gravity/gravity.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"

namespace gf {

bool GemAction::initialized = false;
bool GemAction::infiniteMode = false;
std::array<std::string, GemAction::kPictureCount> GemAction::sprts{};
std::array<Color, GemAction::kPictureCount> GemAction::clGem{};
// Seconds a sideways slide takes, indexed by the rows it descends.
std::vector<float> GemAction::elv;

namespace {

constexpr const char* kDirectorName = "GameDirector";

// The gem's own tween completions: declared once, as every move starts one.
const Message<int> kOnPlayMove{"OnPlayMove"};
const Message<int> kOnMoveTweenComplete{"OnMoveTweenComplete"};
const Message<int> kOnSettleReady{"OnSettleReady"};

// Picture names by table index; 14 and 15 stay empty.
constexpr std::array<const char*, GemAction::kPictureCount> kPictureNames = {
    "orbs_0", "orbs_1", "orbs_2",  "orbs_3", "orbs_4",        "orbs_5",       "orbs_6", "orbs_7",
    "orbs_8", "orbs_9", "orbs_10", "orbs_s", "status_frozen", "status_bound", "",       ""};

// Body colours for kinds 0 to 10 when no picture can be sampled.
constexpr std::array<Color, 11> kFallbackBody = {{
    {0.75f, 0.75f, 0.78f, 1},  // default picture
    {0.86f, 0.16f, 0.18f, 1},
    {0.98f, 0.55f, 0.10f, 1},
    {0.97f, 0.85f, 0.12f, 1},
    {0.22f, 0.75f, 0.25f, 1},
    {0.18f, 0.42f, 0.92f, 1},
    {0.62f, 0.28f, 0.85f, 1},
    {0.10f, 0.78f, 0.80f, 1},
    {0.95f, 0.42f, 0.68f, 1},
    {0.55f, 0.36f, 0.20f, 1},
    {0.62f, 0.86f, 0.18f, 1},
}};

// A function-local static is constructed on first use, so the sampler can be set whatever the
// order of static initialisation.
GemAction::PictureSampler& Sampler() {
  static GemAction::PictureSampler sampler;
  return sampler;
}

std::string PosText(Vec3 p) {
  return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

}  // namespace

void GemAction::DeclareMessages(MessageTable<GemAction>& t) {
  t.On("SetKind", &GemAction::SetKind);
  t.On("SetHazard", &GemAction::SetHazard);
  t.On("OnPendingMove", &GemAction::OnPendingMove);
  t.On(kOnPlayMove.name, &GemAction::OnPlayMove);
  t.On("OnDragging", &GemAction::OnDragging);
  t.On(kOnMoveTweenComplete.name, &GemAction::OnMoveTweenComplete);
  t.On("SettleReady", &GemAction::SettleReady);
  t.On(kOnSettleReady.name, &GemAction::OnSettleReady);
  t.On("OnApplicationWillPause", &GemAction::OnApplicationWillPause);
  t.On("OnApplicationPause", &GemAction::OnApplicationPause);
  t.On("OnApplicationFocus", &GemAction::OnApplicationFocus);
  t.On("OnTouchBegin", &GemAction::OnTouchBegin);
  t.On("OnTouchEnd", &GemAction::OnTouchEnd);
  t.On("OnTriggerEnter", &GemAction::OnTriggerEnter);
}

// Clearing the flag makes the next Init rebuild the tables with the new sampler; until then the
// old colours stay.
void GemAction::SetPictureSampler(PictureSampler sampler) {
  Sampler() = std::move(sampler);
  initialized = false;
}

// Does nothing while the flag is set, so a later call with another row count leaves the tables as
// they are.
void GemAction::Init(int rows) {
  if (initialized) return;
  initialized = true;

  elv.assign(static_cast<size_t>(std::max(rows, 1)), 0.0f);
  // Entry i is 0.25 times the base-3 logarithm of i + 1: 0 for i = 0, about 0.158 for 1, 0.25 for
  // 2 and 0.5 for 8.
  for (size_t i = 0; i < elv.size(); ++i)
    elv[i] = 0.25f * static_cast<float>(std::log(double(i + 1)) / std::log(3.0));

  // Each picture is the one its scene object of that name shows, when the
  // screen has such an object; otherwise the picture of that name.
  const Runtime* rt = Runtime::Current();
  for (size_t i = 0; i < sprts.size(); ++i) {
    sprts[i] = kPictureNames[i];
    if (!rt || sprts[i].empty()) continue;
    if (const Object* o = rt->Find(kPictureNames[i]))
      if (const auto* r = o->GetComponent<SpriteRenderer>()) sprts[i] = r->picture;
  }

  clGem.fill(Color{0, 0, 0, 0});
  for (size_t k = 0; k < kFallbackBody.size(); ++k) {
    std::optional<Color> c;
    // Samples the picture chosen above, so a scene object's replacement also decides the colour.
    // With no sampler, or no answer from it, the fixed colour is used.
    if (Sampler()) c = Sampler()(sprts[k], kColorTexel, kColorTexel);
    clGem[k] = c ? *c : kFallbackBody[k];
  }
}

void GemAction::Awake() {
  // The flag is shared by the whole class; without a director it keeps its last value.
  if (GemDirector* d = Director()) infiniteMode = d->IsInfiniteMode();
  Init(Board::ySize);
  sprt = gameObject()->GetComponent<SpriteRenderer>();
  // Remembers the component count at which the search failed, so Sprite() searches again only once
  // that count differs.
  if (!sprt) noSpriteAt_ = gameObject()->components().size();
  status = UT::GetChild(gameObject(), kStatusName);
  sprtStatus = status ? status->GetComponent<SpriteRenderer>() : nullptr;
  mMoves.clear();
}

// Caches the director's object but not its interface. A failed search is not remembered, so a gem
// made before the director can still find it later.
GemDirector* GemAction::Director() {
  if (!gm) gm = runtime().Find(kDirectorName);
  if (!gm) return nullptr;
  return gm->GetInterface<GemDirector>();
}

SpriteRenderer* GemAction::Sprite() {
  if (sprt) return sprt;
  const size_t n = gameObject()->components().size();
  if (n == noSpriteAt_) return nullptr;
  sprt = gameObject()->GetComponent<SpriteRenderer>();
  if (!sprt) noSpriteAt_ = n;
  return sprt;
}

void GemAction::ShowPicture(int index) {
  if (SpriteRenderer* s = Sprite()) s->picture = sprts[static_cast<size_t>(index)];
}

// A negative index means no status and empties the overlay's picture name.
void GemAction::ShowStatus(int index) {
  // The template may add the overlay child after the actor; a gem without
  // children (a model's) has none to look for.
  if (!status && gameObject()->ChildCount() > 0) {
    status = UT::GetChild(gameObject(), kStatusName);
    sprtStatus = status ? status->GetComponent<SpriteRenderer>() : nullptr;
  }
  if (sprtStatus)
    sprtStatus->picture = index < 0 ? std::string() : sprts[static_cast<size_t>(index)];
}

// Kinds 1 to 10 are their own table index, so kind 7 shows sprts[7]. Stone uses a fixed name
// outside the table, and kinds not handled here get the default picture.
void GemAction::SetKind(E_ColorType kind) {
  GemActorBase::SetKind(kind);
  const int k = ToInt(kind);
  if (k >= 1 && k <= 10) {
    ShowPicture(k);
  } else if (kind == E_ColorType::PEARL) {
    ShowPicture(kPicturePearl);
  } else if (kind == E_ColorType::STONE) {
    if (SpriteRenderer* s = Sprite()) s->picture = kStonePicture;
  } else {
    ShowPicture(kPictureDefault);
  }
}

void GemAction::SetHazard(int hazard) {
  GemActorBase::SetHazard(hazard);
  ShowStatus(hazard == kHazardFrozen  ? kPictureFrozen
             : hazard == kHazardBound ? kPictureBound
                                      : -1);
}

Color GemAction::GetGemColor() const {
  // Pearls, stones and kinds past the table have no body colour of their
  // own; they are shown as white.
  const int k = ToInt(gemKind);
  if (k < 0 || k >= kPictureCount) return UT::clWhite;
  return clGem[static_cast<size_t>(k)];
}

// The result is a duration in seconds, not a speed. Downward offsets are negative: -1 reads entry
// 1, about 0.158 seconds.
float GemAction::GetSpeed(int y) const {
  if (elv.empty()) return 0;
  // No queued slide goes up or more than a row down; past the table the
  // last entry stands in.
  const int i = std::clamp(-y, 0, static_cast<int>(elv.size()) - 1);
  return elv[static_cast<size_t>(i)];
}

// The tweener is fetched on first need and kept until OnSettleReady drops it, so a parked gem
// fetches it again for its next move.
Tweener* GemAction::MainTween() {
  if (!tweenMain) tweenMain = Tween::Of(gameObject());
  return tweenMain;
}

void GemAction::OnPendingMove(Vec3 toPos) {
  AppendMove(toPos);
  // A size of 1 after appending means the queue was empty and nothing was playing, so this move
  // starts now. Otherwise OnPlayMove reaches it in turn.
  if (mMoves.size() == 1) PlayMove(toPos);
}

void GemAction::AppendMove(Vec3 toPos) {
  mMoves.push_back(toPos);
}

void GemAction::PlayMove(Vec3 toPos) {
  const Vec3 from = gameObject()->position();
  const Vec3 d = toPos - from;
  // A move without distance is only logged; its tween still starts, so that its completion can
  // take the entry off the queue.
  if (d.x == 0 && d.y == 0)
    Log::Error("<color=red>PlayMove failed!!!!!! </color>" + PosText(toPos));
  float duration;
  Ease ease;
  // Comparing rounded columns lets a gem slightly off centre, say from x 2.02 to 2, still count as
  // a straight drop. A drop's time grows with its height, while a slide's comes from the table.
  if (Board::RoundHalfEven(from.x) == Board::RoundHalfEven(toPos.x)) {
    duration = kDropSecondsPerRow * std::fabs(d.y);
    ease = easeArrangeDrop;
  } else {
    duration = GetSpeed(static_cast<int>(d.y));
    ease = easeArrangeSlide;
  }
  // Endless play overrides both timings with one fixed duration.
  if (infiniteMode) duration = kInfiniteMoveSeconds;
  MainTween()->MoveTo(Vec2{toPos.x, toPos.y}, duration, ease).OnComplete(kOnPlayMove, 3);
}

void GemAction::OnPlayMove(int /*param*/) {
  if (mMoves.empty()) return;  // a completion from a queue already given up
  // The finished move leaves the queue only now, which keeps OnPendingMove from starting a second
  // tween meanwhile. With A and B queued, A's completion plays B, and B's completion reports the
  // end.
  mMoves.pop_front();
  if (!mMoves.empty()) {
    PlayMove(mMoves.front());
    return;
  }
  // Awake may have run before the director existed, so look once more before sending.
  if (!gm) Director();
  SendMessage(gm, kEndMove, gameObject());
}

void GemAction::OnDragging(Vec3 toPos) {
  GemDirector* d = Director();
  // Decided when the drag starts and carried through the tween, so a later change of the picked
  // gem does not alter who reports. Only the picked gem asks the director to settle.
  const int picked = d && d->GetPickedGem() == gameObject() ? 1 : 0;
  MainTween()
      ->MoveTo(Vec2{toPos.x, toPos.y}, infiniteMode ? kInfiniteMoveSeconds : kDragSeconds, easeDrag)
      .OnComplete(kOnMoveTweenComplete, picked);
}

void GemAction::OnMoveTweenComplete(int picked) {
  // Here gm is already set, since a value of 1 requires OnDragging to have found the director.
  if (picked == 1) SendMessage(gm, kSettleMovingGems);
}

// Parks the gem with a zero-length tween instead of setting its position, so the tweener is
// released from its own completion message.
void GemAction::SettleReady() {
  MainTween()
      ->MoveTo(Vec2{BoardConst::readyPos.x, BoardConst::readyPos.y}, 0, Ease::Linear)
      .OnComplete(kOnSettleReady, 0);
}

void GemAction::OnSettleReady(int /*param*/) {
  if (tweenMain) tweenMain->Reset();
  tweenMain = nullptr;
}

void GemAction::OnApplicationWillPause() {
  ShowPicture(kPictureDefault);
}

// Pausing swaps only the picture and leaves gemKind alone, which is what lets resuming restore the
// right one.
void GemAction::OnApplicationPause(bool paused) {
  if (paused)
    ShowPicture(kPictureDefault);
  else
    SetKind(gemKind);
}

void GemAction::OnApplicationFocus(bool focused) {
  OnApplicationPause(!focused);
}

void GemAction::OnTouchBegin() {
  Log::Debug("OnTouchBegin called !!!!!!!");
}

void GemAction::OnTouchEnd() {
  Log::Debug("OnTouchEnd called !!!!!!!");
}

void GemAction::OnTriggerEnter(Object* other) {
  const GemActorBase* o = Board::GetGemAction(other);
  Log::Debug(
      "Gem " + std::to_string(idx) + " touches " +
      (o ? "gem " + std::to_string(o->idx) : (other ? other->name() : std::string("nothing"))));
}

void GemAction::DumpState(nlohmann::json& out) const {
  out["idx"] = idx;
  out["gemKind"] = ToInt(gemKind);
  out["isHazard"] = isHazard;
  // Includes the move now playing, so 1 means nothing waits behind it.
  out["moves"] = mMoves.size();
}

// The gem must not be null, as it is dereferenced at once.
void AddGemAction(Object* gem) {
  gem->AddComponent<GemAction>();
}

}  // namespace gf
