#include "effects/point_action.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/ut.h"
#include "effects/effect_pools.h"
#include "platform/runtime.h"
#include "platform/text_renderer.h"

namespace gf {

void PointAction::Awake() {
  gm = runtime().Find("GameDirector");
  tweenMain = Tween::Of(gameObject());
  FindParts();
}

namespace {

// The labels on their way up, of every screen that has them.
std::vector<PointAction*>& Rising() {
  static std::vector<PointAction*> rising;
  return rising;
}

float Linear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float Luminance(Color c) {
  return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

// The room a number takes: bold digits are about 0.62 of the line wide.
Vec2 Extent(const TextRenderer& t) {
  return {0.62f * t.lineHeight * static_cast<float>(t.text.size()), t.lineHeight};
}

}  // namespace

void PointAction::FindParts() {
  if (!pointMesh) pointMesh = gameObject()->GetComponent<TextRenderer>();
  if (!shadow) shadow = UT::GetChild(gameObject(), kShadowName);
  if (!shadowMesh && shadow) shadowMesh = shadow->GetComponent<TextRenderer>();
  if (outline.empty()) {
    if (shadowMesh) outline.push_back(shadowMesh);
    for (const auto& child : gameObject()->children())
      if (auto* t = child->GetComponent<TextRenderer>(); t && t != shadowMesh) outline.push_back(t);
  }
}

float PointAction::Contrast(Color a, Color b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color PointAction::ReadableColor(E_ColorType kind) {
  const Color base = KindColor(kind);
  Color c{base.r, base.g, base.b, 1};
  for (int step = 1; step <= 20 && Contrast(c, kOutline) < kMinContrast; ++step) {
    const float t = 0.05f * static_cast<float>(step);
    c = {base.r + t * (1 - base.r), base.g + t * (1 - base.g), base.b + t * (1 - base.b), 1};
  }
  return c;
}

Color PointAction::KindColor(E_ColorType kind) {
  switch (kind) {
    case E_ColorType::RED:
      return UT::clOrb1;
    case E_ColorType::ORG:
      return UT::clOrb2;
    case E_ColorType::YEL:
      return UT::clOrb3;
    case E_ColorType::GRN:
      return UT::clOrb4;
    case E_ColorType::BLU:
      return UT::clOrb5;
    case E_ColorType::VIO:
      return UT::clOrb6;
    default:
      return UT::clGold;
  }
}

// Whole colours, opacity included: this is also what undoes the fading of a
// label that comes round again.
void PointAction::SetKind(E_ColorType kind) {
  FindParts();
  if (pointMesh) pointMesh->color = ReadableColor(kind);
  for (TextRenderer* t : outline) t->color = kOutline;
}

// Labels rise together at one speed, so a place free when a label starts
// stays free: the first of the spot, half a line below, half a line above, a
// line below … up to four lines either way, that no rising label covers
// (below first, so that numbers rising from the HUD's counters stay on the
// screen). Where all of those are taken (a burst of a whole colour fills a
// column with numbers) the label goes where it covers the least.
void PointAction::Spread() {
  if (!pointMesh) return;
  const Vec2 mine = Extent(*pointMesh);
  const Vec3 at = gameObject()->position();
  // How far the label at at + dy would reach into the others, in height.
  auto cover = [&](float dy) {
    float sum = 0;
    for (PointAction* other : Rising()) {
      if (other == this || !other->pointMesh || &other->runtime() != &runtime()) continue;
      const Vec3 p = other->gameObject()->position();
      const Vec2 theirs = Extent(*other->pointMesh);
      const float reach = (mine.y + theirs.y) / 2 - std::fabs(p.y - (at.y + dy));
      if (std::fabs(p.x - at.x) < (mine.x + theirs.x) / 2 && reach > 0) sum += reach;
    }
    return sum;
  };
  constexpr int kSteps = 24;  // half lines: six lines either way
  float best = 0, leastCover = -1;
  for (int i = 0; i <= kSteps; ++i) {
    const float dy = static_cast<float>((i + 1) / 2) * 0.5f * mine.y * (i % 2 ? -1.0f : 1.0f);
    const float c = cover(dy);
    if (leastCover < 0 || c < leastCover - 1e-4f) {
      best = dy;
      leastCover = c;
    }
    if (c <= 1e-4f) break;
  }
  gameObject()->SetPosition({at.x, at.y + best, at.z});
}

void PointAction::DrawPoint(int point) {
  FindParts();
  const std::string text = std::to_string(point);
  if (pointMesh) pointMesh->text = text;
  for (TextRenderer* t : outline) t->text = text;
  Spread();
  if (!rising_) Rising().push_back(this);
  rising_ = true;
  const Vec3 p = gameObject()->position();
  tweenMain->Move({.y = p.y + 0.3f, .z = p.z + 0.3f}, 0.6f, easePoint).OnComplete("OnFadeText");
}

void PointAction::OnFadeText() {
  const Vec3 p = gameObject()->position();
  tweenMain->Move({.y = p.y + 0.2f, .z = p.z + 0.2f}, 0.4f, easePoint)
      .OnUpdate("OnUpdateText")
      .OnComplete("OnEndText");
}

void PointAction::OnUpdateText(float) {
  if (pointMesh) pointMesh->color.a -= kFadeStep;
  for (TextRenderer* t : outline) t->color.a -= kFadeStep;
}

void PointAction::OnDestroy() {
  if (rising_) std::erase(Rising(), this);
  rising_ = false;
}

void PointAction::OnEndText() {
  OnDestroy();
  if (!gm) gm = runtime().Find("GameDirector");
  SendMessage(gm.Get(), kPushPointAnim, gameObject());
  gameObject()->SetPosition(BoardConst::readyPosPoint);
}

}  // namespace gf
