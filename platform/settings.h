#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace gf {

// Where the window stood and how large it was, in the desktop's pixels.
struct WindowPlace {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const WindowPlace&) const = default;
};

// The player's settings, kept in settings.json in the config folder. The
// sound mode (music and effects, effects only, mute) is not one of them: it
// stays in the preference store, and the volumes scale within it.
struct Settings {
  static constexpr int kMaxVolume = 100;

  int musicVolume = kMaxVolume;    // 0..100
  int effectsVolume = kMaxVolume;  // 0..100
  bool fullscreen = false;
  std::optional<WindowPlace> window;  // none: fitted to the screen
  bool hints = true;
  // No full-screen flashes (the title's lightning, the shock's flash) and
  // gentler shakes.
  bool reducedMotion = false;
  bool vibration = true;
  // "system" follows the desktop's language; else a language code.
  std::string language = "system";

  bool operator==(const Settings&) const = default;
};

// The settings the game runs with: the defaults until the program installs
// what it read.
const Settings& CurrentSettings();
// Replaces them without telling anyone (start-up, tests).
void InstallSettings(const Settings& settings);
// Changes them and tells every listener at once (the sound, the window, the
// file), unless nothing changed.
void ChangeSettings(const std::function<void(Settings&)>& edit);

// Told after every change, with the new settings. Stops listening when it
// goes.
class SettingsListener {
 public:
  explicit SettingsListener(std::function<void(const Settings&)> onChange);
  ~SettingsListener();
  SettingsListener(const SettingsListener&) = delete;
  SettingsListener& operator=(const SettingsListener&) = delete;

 private:
  int id_;
};

// The JSON form of the file. Reading takes what it understands: a value of
// the wrong kind is left at its default and named in `*problems`, a volume
// out of range is clamped, keys it does not know are ignored.
nlohmann::json SettingsToJson(const Settings& settings);
Settings SettingsFromJson(const nlohmann::json& json, std::string* problems);

// $XDG_CONFIG_HOME/gemfall when that is an absolute path, else
// ~/.config/gemfall; empty without a home.
std::string DefaultConfigDir();

// The settings file of a folder: read at start, written after every change.
class SettingsFile {
 public:
  explicit SettingsFile(std::string dir);

  // Reads the file. A missing one gives the defaults; one that cannot be
  // understood is moved aside (its path in movedAside()) and gives the
  // defaults too, and notice() says so in a sentence for the player.
  Settings Load();
  // Writes the settings whole into a new file beside the old one and puts
  // it in place with one rename, so a crash leaves the old file or the new
  // one, never half of either. False with the reason in *error.
  bool Save(const Settings& settings, std::string* error);

  const std::string& path() const { return path_; }
  const std::string& movedAside() const { return movedAside_; }
  const std::string& notice() const { return notice_; }
  // The same in a few words for the window, in English (translate it where
  // it is shown); null when there is nothing to say.
  const char* playerNotice() const { return playerNotice_; }

 private:
  std::string dir_;
  std::string path_;
  std::string movedAside_;
  std::string notice_;
  const char* playerNotice_ = nullptr;
};

}  // namespace gf
