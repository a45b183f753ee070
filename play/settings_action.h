#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/settings.h"

namespace gf {

class Runtime;

// One row of the settings panel: a label on the left and its value on the
// right. A volume has a − and a + button round its number; a switch or a
// choice is one button showing the value, which steps to the next one.
struct SettingsRow {
  enum class Kind { Volume, Switch, Choice };

  // Names the row's objects: "Settings" + id + "Label", "…Value" (the
  // text), "…Less" and "…More" (a volume's buttons) or "…Btn".
  std::string id;
  std::string label;  // English; translated where shown
  Kind kind = Kind::Switch;
  // A choice's values in English, in order (a switch shows OFF and ON).
  std::vector<std::string> choices;
  // The value: a volume 0..100, a switch 0 or 1, a choice its index.
  std::function<int(const Settings&)> get;
  std::function<void(Settings&, int)> set;
};

// The rows, top to bottom. A new setting is one more entry here; the panel
// lays out whatever the list holds.
const std::vector<SettingsRow>& SettingsRows();

// The settings panel, on its holder "SettingsHolder" (always active; the
// panel "SettingsObject" under it shows and hides). Reached from the title
// and the pause menu; its buttons are worked by pointer, Tab or arrows and
// Enter, or a gamepad, through the screen's own input reader, and every
// change applies at once (gf::ChangeSettings tells the sound, the window
// and the file).
class SettingsAction : public ComponentT<SettingsAction> {
 public:
  static constexpr const char* kHolder = "SettingsHolder";
  static constexpr const char* kPanel = "SettingsObject";
  static constexpr const char* kDone = "SettingsDone";
  static constexpr const char* kStatus = "SettingsStatus";
  static constexpr int kVolumeStep = 10;

  static void DeclareMessages(MessageTable<SettingsAction>& t);

  // The panel's action on this screen, if it has one.
  static SettingsAction* Of(Runtime& rt);

  void Awake() override;
  void OnDestroy() override;

  void Open();
  void Close();
  bool shown() const;
  // A press on one of the panel's buttons, by name.
  void OnButton(const std::string& name);
  // Writes every row's value and the sound line.
  void Refresh();

  const char* TypeName() const override { return "SettingsAction"; }

 private:
  ObjectRef panel_;
  std::string languageAtLoad_;  // the language setting this screen was built with
  std::unique_ptr<SettingsListener> listener_;
};

// On each of the panel's buttons: a click is handed to the panel.
class SettingsButton : public ComponentT<SettingsButton> {
 public:
  static void DeclareMessages(MessageTable<SettingsButton>& t) {
    t.On("OnClicked", &SettingsButton::OnClicked);
  }
  void OnClicked(const std::string& name);
  const char* TypeName() const override { return "SettingsButton"; }
};

}  // namespace gf
