#include "screens/save_notice_action.h"

#include <algorithm>
#include <cmath>

#include "platform/object.h"
#include "platform/player_notice.h"
#include "platform/pref_store.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "platform/text_renderer.h"

namespace gf {
namespace {

// Nearer than every screen's own panels.
constexpr float kZ = -9.5f;
// Sizes at a camera of orthographic size 5; scaled with it, so that the
// strip looks the same on every screen.
constexpr float kLineHeight = 0.24f;
constexpr float kPadding = 0.18f;

}  // namespace

std::string WrapNoticeText(const std::string& text, size_t columns) {
  std::string out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size();
    std::string_view line(text.data() + start, nl - start);
    while (line.size() > columns) {
      size_t cut = line.rfind(' ', columns);
      const bool atSpace = cut != std::string_view::npos && cut > columns / 2;
      if (!atSpace) cut = columns;
      out.append(line.substr(0, cut));
      out += '\n';
      line.remove_prefix(atSpace ? cut + 1 : cut);
    }
    out.append(line);
    if (nl == text.size()) break;
    out += '\n';
    start = nl + 1;
  }
  return out;
}

std::string BreakLongWords(const std::string& text, size_t columns) {
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(" \n", start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    out += word.size() > columns ? WrapNoticeText(word, columns) : word;
    if (end < text.size()) out += text[end];
    start = end + 1;
  }
  return out;
}

Object* SaveNoticeAction::Install(Runtime& rt) {
  for (const auto& root : rt.roots())
    if (root->keepOnLoad && root->name() == kObjectName) return root.get();
  Object* notice = rt.CreateObject(kObjectName);
  rt.KeepOnLoad(notice);
  Object* back = rt.CreateObject("SaveNoticeBack", notice);
  auto* sprite = back->AddComponent<SpriteRenderer>();
  sprite->picture = "LoadingBack";
  sprite->color = Color(0.05f, 0.05f, 0.12f, 0.88f);
  Object* text = rt.CreateObject("SaveNoticeText", notice);
  text->localPosition = {0, 0, -0.01f};
  auto* t = text->AddComponent<TextRenderer>();
  t->lineHeight = kLineHeight;
  t->color = Color(1, 0.85f, 0.3f, 1);
  t->bold = true;
  t->wrap = true;
  back->SetActive(false);
  text->SetActive(false);
  notice->AddComponent<SaveNoticeAction>();
  return notice;
}

void SaveNoticeAction::Update() {
  Runtime& rt = runtime();
  if (++frames_ % 30 == 0) Prefs().Retry();
  Object* strip = gameObject()->GetChild("SaveNoticeBack");
  Object* text = gameObject()->GetChild("SaveNoticeText");
  if (!strip || !text) return;
  const double now = rt.clock.unscaledTime;
  if (!shown_.empty() && now >= until_) shown_.clear();
  if (shown_.empty()) {
    if (auto next = PlayerNotice::Take()) {
      shown_ = BreakLongWords(*next, kColumns);
      until_ = now + kShowSeconds;
      if (auto* t = text->GetComponent<TextRenderer>()) t->text = shown_;
    }
  }
  strip->SetActive(!shown_.empty());
  text->SetActive(!shown_.empty());
  if (!shown_.empty()) Place();
}

void SaveNoticeAction::Place() {
  const Camera& cam = runtime().camera;
  const float unit = cam.orthographicSize / 5;
  const float width = 2 * cam.halfWidth() / unit - 2 * kPadding;
  // As many lines as the fonts break the notice into at that width; without
  // fonts (headless, no picture made) as many as it takes at kColumns.
  const float ppu = cam.pixelsPerUnit() * unit;
  int lines = TextLines(shown_, static_cast<int>(std::lround(kLineHeight * ppu)), true,
                        static_cast<int>(width * ppu));
  if (lines < 1) {
    const std::string estimate = WrapNoticeText(shown_, kColumns);
    lines = 1 + static_cast<int>(std::count(estimate.begin(), estimate.end(), '\n'));
  }
  const float height = (lines * kLineHeight * 1.25f + 2 * kPadding) * unit;
  gameObject()->SetPosition(
      {cam.position.x, cam.position.y + cam.orthographicSize - height / 2, kZ});
  gameObject()->localScale = {1, 1, 1};
  Object* strip = gameObject()->GetChild("SaveNoticeBack");
  if (auto* s = strip->GetComponent<SpriteRenderer>()) s->size = {2 * cam.halfWidth(), height};
  Object* text = gameObject()->GetChild("SaveNoticeText");
  text->localScale = {unit, unit, 1};
  // The text hangs from its first line: that line sits as far above the
  // strip's middle as keeps the lines together in the middle.
  text->localPosition = {0, (lines - 1) * kLineHeight * unit / 2, -0.01f};
  // A narrow window, a long word or wide letters (the built-in ones, when no
  // font is found) set the lines smaller rather than past the screen's edges.
  if (auto* t = text->GetComponent<TextRenderer>())
    t->box = {width, lines * kLineHeight * 1.25f};
}

}  // namespace gf
