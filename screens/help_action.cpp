#include "screens/help_action.h"

#include "board/ut.h"
#include "platform/runtime.h"
#include "platform/text_renderer.h"
#include "platform/tr.h"

namespace gf {
namespace {

constexpr const char* kDirector = "GameDirector";
constexpr double kResetDelay = 0.1;  // the time the panel takes to slide out
constexpr float kPageWidth = 5.0f;   // inside the panel's frame

// The panel's own pages first, so that a page of another panel with the same
// name cannot be turned by mistake.
Object* FindPage(const Object& panel, std::string_view name) {
  if (Object* own = panel.FindDescendant(name)) return own;
  return panel.runtime().Find(name);
}

void Shift(const ObjectRef& page, float dx) {
  if (Object* p = page.Get()) p->localPosition.x += dx;
}

}  // namespace

void HelpAction::Start() {
  gd = runtime().Find(kDirector);
  help1 = FindPage(*gameObject(), "UIHelp1");
  help2 = FindPage(*gameObject(), "UIHelp2");
  help3 = FindPage(*gameObject(), "UIHelp3");
  Shift(help2, -offOut);
  Shift(help3, -offOut);
}

void HelpAction::OnClicked(const std::string&) {
  // Taps while the panel slides out would start a second reset and leave
  // the pages shifted twice.
  if (IsRoutineRunning("ResetPageRoutine")) return;
  switch (idx) {
    case 1:
      Shift(help1, -offOut);
      Shift(help2, offOut);
      idx = 2;
      break;
    case 2:
      Shift(help2, -offOut);
      Shift(help3, offOut);
      idx = 3;
      break;
    default: {
      Object* director = gd.Get();
      if (!director) gd = director = runtime().Find(kDirector);
      SendMessage(director, "OnHelpOut");
      StartRoutine("ResetPageRoutine");
      break;
    }
  }
}

Routine HelpAction::ResetPageRoutine() {
  co_await Wait(kResetDelay);
  idx = 1;
  Shift(help1, offOut);
  Shift(help3, -offOut);
}

Object* MakeTextPage(Runtime& rt, Object* panel, std::string name, std::string_view title,
                     std::string_view body, std::string_view footer) {
  Object* page = rt.CreateObject(std::move(name), panel);
  page->localPosition = {0, 0, -0.01f};  // just in front of the panel picture

  Object* head = rt.CreateObject(page->name() + "Title", page);
  head->localPosition = {0, 2.75f, 0};
  auto* headText = head->AddComponent<TextRenderer>();
  headText->text = title;
  headText->lineHeight = 0.62f;
  headText->bold = true;
  headText->color = UT::clGold;
  headText->box = {kPageWidth - 0.5f, 0};  // clear of the frame's corners

  Object* lines = rt.CreateObject(page->name() + "Body", page);
  lines->localPosition = {0, 1.95f, 0};
  auto* bodyText = lines->AddComponent<TextRenderer>();
  bodyText->text = body;
  bodyText->lineHeight = 0.36f;
  // Broken to the page's width; down to above the footer (and the credits'
  // version line).
  bodyText->box = {kPageWidth - 0.4f, 4.45f};
  bodyText->wrap = true;

  Object* foot = rt.CreateObject(page->name() + "Footer", page);
  foot->localPosition = {0, -3.05f, 0};
  auto* footText = foot->AddComponent<TextRenderer>();
  footText->text = footer;
  footText->lineHeight = 0.3f;
  footText->color = UT::clLgtBlue;
  footText->box = {kPageWidth, 0};
  return page;
}

void BuildHelpPages(Runtime& rt, Object* panel) {
  MakeTextPage(rt, panel, "UIHelp1", Tr("How to play"),
               Tr("Drag a gem onto a neighbour: the two change places.\n"
                  "\n"
                  "Every swap of two different gems costs a move, match or not.\n"
                  "\n"
                  "Three or more of one colour in a line burst. Bursts that follow raise the "
                  "combo."),
               WithNumber(Tr("Tap for more  %d/3"), 1));
  MakeTextPage(rt, panel, "UIHelp2", Tr("Special gems"),
               Tr("Bigger bursts leave a special gem behind.\n"
                  "\n"
                  "Four in a line: Blast, bursts the square round.\n"
                  "\n"
                  "T or L shape: Repeat, the burst goes twice.\n"
                  "\n"
                  "Five or plus: All same, clears a whole colour."),
               WithNumber(Tr("Tap for more  %d/3"), 2));
  Object* last = MakeTextPage(rt, panel, "UIHelp3", Tr("Goals & moves"),
               Tr("Reach the goal, points or pearls, before the moves run out.\n"
                  "\n"
                  "Frozen and bound gems cannot be dragged.\n"
                  "\n"
                  "Moves left at the end give 5000 points each. Out of moves? Revive with a "
                  "heart."),
               Tr("Tap to close  3/3"));
  // Under the last page's text, which makes room: playing without a pointer.
  if (Object* body = last->FindDescendant("UIHelp3Body"))
    if (auto* b = body->GetComponent<TextRenderer>()) b->box.y = 3.3f;
  Object* controls = rt.CreateObject("UIHelp3Controls", last);
  controls->localPosition = {0, -1.7f, 0};
  auto* t = controls->AddComponent<TextRenderer>();
  t->text = Tr("Keys: arrows move, Space or Enter picks and swaps, Esc pauses.\n"
               "Gamepad: d-pad or stick moves, A picks and swaps, B backs out, Start pauses.");
  t->lineHeight = 0.28f;
  t->color = UT::clLgtBlue;
  t->box = {kPageWidth - 0.4f, 1.05f};
  t->wrap = true;
}

}  // namespace gf
