/*
 * Lays out the settings panel from top to bottom, with one row per entry of SettingsRows(). A
 * holder carries the place and scale, the panel under it carries the shade, face, texts and
 * buttons, and SettingsAction goes on the holder last. Offsets are unscaled units around the
 * panel's centre, and a smaller z is nearer, so the shade, face, panel and contents stack in that
 * order. Value and status texts are created empty.
 */
#include "screens/settings_panel.h"

#include <string>
#include <utility>

#include "board/ut.h"
#include "platform/collider.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "platform/text_renderer.h"
#include "platform/tr.h"
#include "play/settings_action.h"
#include "screens/game_scene_parts.h"
#include "screens/scene_build.h"

namespace gf {
namespace {

constexpr float kWidth = 5.3f;
constexpr float kRowHeight = 0.74f;
constexpr float kFront = -0.05f;  // what the panel shows, just in front of it
constexpr Color kLabel{0.78f, 0.88f, 1, 1};
constexpr Color kShade{0, 0, 0, 0.6f};

using scene_build::Make;
using scene_build::Sprite;

// Every text keeps to its box in any language.
void Text(Runtime& rt, Object* parent, std::string name, std::string text, Vec3 at,
          float lineHeight, Vec2 box, TextAlign align, Color color, bool bold = false) {
  auto* t = Make(rt, std::move(name), at, parent)->AddComponent<TextRenderer>();
  t->box = box;
  // A box of zero height limits the width alone and keeps the text on one line; of the texts here,
  // just the status line has a height and wraps.
  t->wrap = box.y > 0;
  t->text = std::move(text);
  t->lineHeight = lineHeight;
  t->align = align;
  t->color = color;
  t->bold = bold;
}

// A button with its caption; the panel's action hears its clicks.
void Button(Runtime& rt, Object* panel, std::string name, const std::string& caption, Vec3 at,
            Vec2 size) {
  Object* btn = Make(rt, name, at, panel);
  Sprite(btn, "ButtonWide", size);
  btn->AddComponent<BoxCollider>()->size = size;
  btn->AddComponent<SettingsButton>();
  if (!caption.empty())
    Text(rt, btn, name + "Caption", caption, {0, 0.01f, -0.01f}, size.y * 0.5f, {size.x - 0.15f, 0},
         TextAlign::Center, UT::clWhite, true);
}

}  // namespace

void BuildSettingsPanel(Runtime& rt, Vec3 at, float scale) {
  // With five rows the height is 2.9 + 5 * 0.74 = 6.6, so top is 3.3, the first row sits at 1.85
  // and the last at -1.11.
  const std::vector<SettingsRow>& rows = SettingsRows();
  // Room for the title, the rows, two lines of status and DONE.
  const float height = 2.9f + kRowHeight * static_cast<float>(rows.size());

  Object* holder = Make(rt, SettingsAction::kHolder, at, nullptr);
  holder->localScale = {scale, scale, 1};
  Object* panel = Make(rt, SettingsAction::kPanel, {0, 0, 0}, holder);
  // Over the whole view, whatever the screen's shape: nothing behind the
  // panel answers while it shows.
  Object* shade = Make(rt, "SettingsShade", {0, 0, 0.1f}, panel);
  Sprite(shade, "LoadingBack", {40, 40}, kShade);
  shade->AddComponent<BoxCollider>()->size = {40, 40};
  shade->AddComponent<ClickSink>();
  Sprite(panel, "Panel", {kWidth, height});
  Sprite(Make(rt, "SettingsFace", {0, 0, 0.02f}, panel), "LoadingBack",
         {kWidth - 0.3f, height - 0.3f}, Color(1, 1, 1, 0.96f));
  panel->AddComponent<BoxCollider>()->size = {kWidth, height};
  panel->AddComponent<ClickSink>();

  const float top = height / 2;
  Text(rt, panel, "SettingsTitle", Tr("SETTINGS"), {0, top - 0.6f, kFront}, 0.5f,
       {kWidth - 0.6f, 0}, TextAlign::Center, UT::clGold, true);
  const float left = -kWidth / 2 + 0.4f;
  const float valueX = kWidth / 2 - 1.35f;
  float y = top - 1.45f;
  for (const SettingsRow& row : rows) {
    const std::string stem = "Settings" + row.id;
    // The label's width is 1.3 - 1.1 + 2.25 = 2.45, so from left = -2.25 it ends at 0.2, just
    // short of the minus button's edge at 0.25.
    Text(rt, panel, stem + "Label", Tr(row.label.c_str()), {left, y, kFront}, 0.3f,
         {valueX - 1.1f - left, 0}, TextAlign::Left, kLabel);
    if (row.kind == SettingsRow::Kind::Volume) {
      Button(rt, panel, stem + "Less", "-", {valueX - 0.75f, y, kFront}, {0.6f, 0.56f});
      Button(rt, panel, stem + "More", "+", {valueX + 0.75f, y, kFront}, {0.6f, 0.56f});
      Text(rt, panel, stem + "Value", "", {valueX, y, kFront}, 0.3f, {0.85f, 0}, TextAlign::Center,
           UT::clWhite, true);
    } else {
      Button(rt, panel, stem + "Btn", "", {valueX, y, kFront}, {1.9f, 0.56f});
      // Set nearer than the button's own z, or the button's picture could cover the value.
      Text(rt, panel, stem + "Value", "", {valueX, y + 0.01f, kFront - 0.02f}, 0.26f, {1.75f, 0},
           TextAlign::Center, UT::clWhite, true);
    }
    y -= kRowHeight;
  }
  // The loop leaves y one row below the last setting, which is 0.8 above DONE whatever the number
  // of rows.
  Text(rt, panel, SettingsAction::kStatus, "", {0, y, kFront}, 0.24f, {kWidth - 0.5f, 0.7f},
       TextAlign::Center, UT::clLgtBlue);
  Button(rt, panel, SettingsAction::kDone, Tr("DONE"), {0, -top + 0.65f, kFront}, {2.4f, 0.7f});

  // The shade and all contents are under the panel, so this one switch hides them together, while
  // the holder with the action stays active.
  panel->SetActive(false);
  holder->AddComponent<SettingsAction>();
}

}  // namespace gf
