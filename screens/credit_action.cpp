#include "screens/credit_action.h"

#include "board/ut.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/text_renderer.h"
#include "platform/tr.h"
#include "screens/help_action.h"

namespace gf {
namespace {

constexpr const char* kDirector = "GameDirector";
constexpr double kResetDelay = 0.1;  // the time the panel takes to slide out

// The panel's own objects first, so that one of another panel with the same
// name cannot be moved by mistake.
Object* FindOwn(const Object& panel, std::string_view name) {
  if (Object* own = panel.FindDescendant(name)) return own;
  return panel.runtime().Find(name);
}

void Shift(const ObjectRef& page, float dx) {
  if (Object* p = page.Get()) p->localPosition.x += dx;
}

}  // namespace

void CreditAction::Start() {
  credit1 = FindOwn(*gameObject(), "UICredit1");
  credit2 = FindOwn(*gameObject(), "UICredit2");
  Shift(credit2, -offOut);
  if (Object* label = FindOwn(*gameObject(), "UILabelVersion"))
    if (auto* text = label->GetComponent<TextRenderer>())
      text->text = Tr("V. ") + Dev().VersionText();
  if (Object* label = FindOwn(*gameObject(), "UILabelDrawing"))
    if (auto* text = label->GetComponent<TextRenderer>()) text->text = Dev().DrawingText();
}

void CreditAction::OnClicked(const std::string&) {
  // Taps while the panel slides out would start a second reset and leave
  // the pages shifted twice.
  if (IsRoutineRunning("ResetPageRoutine")) return;
  if (idx == 1) {
    Shift(credit1, -offOut);
    Shift(credit2, offOut);
    idx = 2;
    return;
  }
  SendMessage(runtime().Find(kDirector), "OnCreditOut");
  StartRoutine("ResetPageRoutine");
}

Routine CreditAction::ResetPageRoutine() {
  co_await Wait(kResetDelay);
  idx = 1;
  Shift(credit1, offOut);
  Shift(credit2, -offOut);
}

void BuildCreditPages(Runtime& rt, Object* panel) {
  // The names stay as they are; the rest is the players' language.
  MakeTextPage(rt, panel, "UICredit1", "Gemfall",
               Tr("A match-3 puzzle game\n"
                  "\n"
                  "Design & code\n"
                  "the Gemfall team\n"
                  "\n"
                  "Pictures & sound\n"
                  "made in code by\n"
                  "the Gemfall team\n"
                  "\n"
                  "Levels & testing\n"
                  "the Gemfall team"),
               Tr("Tap for more  1/2"));
  MakeTextPage(rt, panel, "UICredit2", Tr("Thanks"),
               Tr("Built with SDL2, SQLite, CLI11, nlohmann/json, tweeny and GoogleTest.\n"
                  "\n"
                  "Lettering: the DejaVu fonts (Bitstream Vera licence; the DejaVu changes "
                  "are in the public domain).\n"
                  "\n"
                  "Thanks to everyone who plays and tells us what they think.\n"
                  "\n"
                  "Have fun!"),
               Tr("Tap to close  2/2"));

  // On the panel, not on a page: the version shows with both pages.
  Object* version = rt.CreateObject("UILabelVersion", panel);
  version->localPosition = {0, -2.55f, -0.01f};
  auto* text = version->AddComponent<TextRenderer>();
  text->lineHeight = 0.3f;
  text->color = UT::clGray;
  text->box = {4.6f, 0};
  // What draws the screen, under it: a player asking why the game is slow
  // (or busy) can tell the lead which renderer it chose.
  Object* drawing = rt.CreateObject("UILabelDrawing", panel);
  drawing->localPosition = {0, -2.85f, -0.01f};
  auto* line = drawing->AddComponent<TextRenderer>();
  line->lineHeight = 0.2f;
  line->color = UT::clGray;
  line->box = {4.6f, 0};
}

}  // namespace gf
