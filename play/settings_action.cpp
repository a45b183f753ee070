#include "play/settings_action.h"

#include <algorithm>
#include <string_view>

#include "platform/audio_source.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/text_renderer.h"
#include "platform/tr.h"
#include "store/conf_manager.h"

namespace gf {
namespace {

SettingsRow Switch(std::string id, std::string label, bool Settings::*field) {
  return {std::move(id),
          std::move(label),
          SettingsRow::Kind::Switch,
          {TrNoop("OFF"), TrNoop("ON")},
          [field](const Settings& s) { return s.*field ? 1 : 0; },
          [field](Settings& s, int v) { s.*field = v != 0; }};
}

SettingsRow Volume(std::string id, std::string label, int Settings::*field) {
  return {std::move(id),
          std::move(label),
          SettingsRow::Kind::Volume,
          {},
          [field](const Settings& s) { return s.*field; },
          [field](Settings& s, int v) { s.*field = v; }};
}

// System, then every language the game ships, by its own name: the same in
// every language, so they are not in the catalogue (Tr gives them back as
// they are). Stored as "system" or the language's code.
SettingsRow LanguageRow() {
  SettingsRow row{"Language", TrNoop("Language"), SettingsRow::Kind::Choice, {TrNoop("System")},
                  nullptr, nullptr};
  for (const Lang::Language& l : Lang::Available()) row.choices.emplace_back(l.name);
  row.get = [](const Settings& s) {
    const std::string code = s.language == "system" ? "" : Lang::Resolve(s.language);
    const std::vector<Lang::Language>& all = Lang::Available();
    for (size_t i = 0; i < all.size(); ++i)
      if (code == all[i].code) return static_cast<int>(i) + 1;
    return 0;  // "system", or nothing the game knows: the desktop's
  };
  row.set = [](Settings& s, int v) {
    const std::vector<Lang::Language>& all = Lang::Available();
    s.language = v >= 1 && static_cast<size_t>(v) <= all.size() ? all[v - 1].code : "system";
  };
  return row;
}

std::string ValueText(const SettingsRow& row, int value) {
  if (row.kind == SettingsRow::Kind::Volume) return std::to_string(value);
  if (value < 0 || static_cast<size_t>(value) >= row.choices.size()) return "?";
  return Tr(row.choices[static_cast<size_t>(value)].c_str());
}

void SetText(Runtime& rt, const std::string& name, const std::string& text) {
  if (Object* o = rt.Find(name))
    if (auto* t = o->GetComponent<TextRenderer>()) t->text = text;
}

// The screen's button click, when the sound mode lets effects be heard.
void PlayClick(Runtime& rt) {
  if (ConfManager::bgmFxOn != 1 && ConfManager::bgmFxOn != 2) return;
  for (const char* name : {"AudioTouch", "AudioPlay"})
    if (Object* o = rt.Find(name))
      if (auto* a = o->GetComponent<AudioSource>()) {
        a->Play();
        return;
      }
}

}  // namespace

const std::vector<SettingsRow>& SettingsRows() {
  static const std::vector<SettingsRow> rows = {
      Volume("Music", TrNoop("Music"), &Settings::musicVolume),
      Volume("Effects", TrNoop("Effects"), &Settings::effectsVolume),
      Switch("Fullscreen", TrNoop("Full screen"), &Settings::fullscreen),
      Switch("Hints", TrNoop("Hints"), &Settings::hints),
      Switch("Motion", TrNoop("Reduced motion"), &Settings::reducedMotion),
      Switch("Vibration", TrNoop("Vibration"), &Settings::vibration),
      LanguageRow(),
  };
  return rows;
}

void SettingsAction::DeclareMessages(MessageTable<SettingsAction>& t) {
  t.On("OnButton", &SettingsAction::OnButton);
}

SettingsAction* SettingsAction::Of(Runtime& rt) {
  Object* holder = rt.Find(kHolder);
  return holder ? holder->GetComponent<SettingsAction>() : nullptr;
}

void SettingsAction::Awake() {
  for (const auto& child : gameObject()->children())
    if (child->name() == kPanel) panel_ = child.get();
  languageAtLoad_ = CurrentSettings().language;
  // A change made elsewhere (F11, the pause menu's hint switch) shows at once.
  listener_ = std::make_unique<SettingsListener>([this](const Settings&) { Refresh(); });
  Refresh();
}

void SettingsAction::OnDestroy() {
  listener_.reset();
}

bool SettingsAction::shown() const {
  const Object* p = panel_.Get();
  return p && p->activeSelf();
}

void SettingsAction::Open() {
  if (Object* p = panel_.Get()) p->SetActive(true);
  Refresh();
}

void SettingsAction::Close() {
  if (!shown()) return;
  if (Object* p = panel_.Get()) p->SetActive(false);
  PlayClick(runtime());
}

void SettingsAction::Refresh() {
  Runtime& rt = runtime();
  const Settings& s = CurrentSettings();
  for (const SettingsRow& row : SettingsRows())
    SetText(rt, "Settings" + row.id + "Value", ValueText(row, row.get(s)));
  // The status line: a sound that cannot be heard, and a language chosen on
  // this screen, which the next screen speaks (said only when it is not the
  // one in use: --lang may already be speaking it).
  std::string status;
  if (const std::string problem = Audio().Problem(); !problem.empty()) status = Tr(problem.c_str());
  if (s.language != languageAtLoad_ && Lang::ForSetting(s.language) != Lang::Current()) {
    if (!status.empty()) status += '\n';
    status += Tr("The language changes on the next screen.");
  }
  SetText(rt, kStatus, status);
}

void SettingsAction::OnButton(const std::string& name) {
  if (name == kDone) {
    Close();
    return;
  }
  for (const SettingsRow& row : SettingsRows()) {
    const std::string stem = "Settings" + row.id;
    if (name.rfind(stem, 0) != 0) continue;
    const std::string_view part = std::string_view(name).substr(stem.size());
    int step = 0;
    if (part == "Less") step = -kVolumeStep;
    if (part == "More") step = kVolumeStep;
    if (part == "Btn") step = 1;
    if (step == 0) continue;
    ChangeSettings([&](Settings& s) {
      const int now = row.get(s);
      if (row.kind == SettingsRow::Kind::Volume) {
        row.set(s, std::clamp(now + step, 0, Settings::kMaxVolume));
      } else {
        const int count = static_cast<int>(std::max<size_t>(row.choices.size(), 1));
        row.set(s, (now + 1) % count);
      }
    });
    // After the change, so that the click is heard at the new effects volume.
    PlayClick(runtime());
    return;
  }
}

void SettingsButton::OnClicked(const std::string& name) {
  for (Object* o = gameObject(); o; o = o->parent())
    if (auto* panel = o->GetComponent<SettingsAction>()) {
      panel->OnButton(name);
      return;
    }
}

}  // namespace gf
