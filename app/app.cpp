#include "app/app.h"

#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>

#include "ads/ad_manager.h"
#include "app/art_media.h"
#include "app/cli.h"
#include "app/game_store.h"
#include "app/play_command.h"
#include "app/replay_command.h"
#include "app/screen_registry.h"
#include "app/session.h"
#include "app/session_hosts.h"
#include "app/session_recorder.h"
#include "app/sim_command.h"
#include "art/app_icon.h"
#include "art/picture.h"
#include "art/sound.h"
#include "lab/lab_command.h"
#include "levels/level_print.h"
#include "platform/headless/headless_backend.h"
#include "platform/language_choice.h"
#include "platform/log.h"
#include "platform/player_notice.h"
#include "platform/pref_store.h"
#include "platform/printable.h"
#include "platform/read_file.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/sdl/frame_pacer.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/window_services.h"
#include "platform/settings.h"
#include "platform/tr.h"
#include "screens/save_notice_action.h"
#include "screens/title_manager.h"
#include "store/conf_manager.h"
#include "store/data_dir.h"
#include "store/prefs_command.h"
#include "store/sqlite_pref_store.h"

namespace gf {
namespace {

volatile std::sig_atomic_t gStop = 0;
void OnStopSignal(int) {
  gStop = 1;
}

// Puts a service in place for as long as it lives.
class PrefsInstalled {
 public:
  explicit PrefsInstalled(std::unique_ptr<PrefStore> store) : store_(std::move(store)) {
    SetPrefs(store_.get());
  }
  ~PrefsInstalled() {
    store_->Flush();
    SetPrefs(nullptr);
  }
  const PrefStore& store() const { return *store_; }
  PrefStore& store() { return *store_; }

 private:
  std::unique_ptr<PrefStore> store_;
};

// The player's settings for as long as the game runs: read from the file,
// and written back after every change.
class SettingsInstalled {
 public:
  explicit SettingsInstalled(const AppOptions& o) {
    // A script plays on the defaults, like on a store of its own, unless it
    // is pointed at a folder.
    std::string dir = o.configDir.value_or("");
    if (dir.empty() && o.mode != AppOptions::Mode::Script) dir = DefaultConfigDir();
    if (dir.empty()) {
      InstallSettings({});
      return;
    }
    file_.emplace(dir);
    std::error_code ec;
    fresh_ = !std::filesystem::exists(file_->path(), ec);
    InstallSettings(file_->Load());
    if (!file_->notice().empty()) Log::Notice(file_->notice());
    saver_.emplace([this](const Settings& s) { Save(s); });
  }
  ~SettingsInstalled() { saver_.reset(); }

  // Where an earlier version kept a setting in the store, it is taken over
  // once, when the settings file is first made.
  void TakeOverFrom(PrefStore& store) {
    if (!fresh_ || !store.HasKey(ConfManager::kKeyHint)) return;
    const bool hints = store.GetInt(ConfManager::kKeyHint, 1) != 0;
    ChangeSettings([hints](Settings& s) { s.hints = hints; });
  }
  // In the window too, in the game's language, once it is chosen.
  void TellThePlayer() const {
    if (file_ && file_->playerNotice())
      PlayerNotice::Post("settings-file", Tr(file_->playerNotice()));
  }
  const std::string& notice() const {
    static const std::string none;
    return file_ ? file_->notice() : none;
  }

 private:
  void Save(const Settings& s) {
    std::string error;
    if (file_->Save(s, &error)) {
      failed_ = false;
    } else if (!failed_) {
      // Once, until a save works again: a settings change is not worth a
      // line per press.
      Log::Notice("settings not saved: " + error);
      failed_ = true;
    }
  }

  std::optional<SettingsFile> file_;
  std::optional<SettingsListener> saver_;
  bool fresh_ = false;
  bool failed_ = false;
};

int RunPrefs(const AppOptions& o, std::ostream& out, std::ostream& err) {
  const std::string dir = ResolveDataDir(o.dataDir);
  if (dir.empty()) {
    err << "gemfall prefs: no data folder (no home directory); give --data-dir\n";
    return kPrefsFailed;
  }
  SqlitePrefStore store(dir);
  return RunPrefsCommand(o.prefs, store, out, err);
}

int RunArt(const AppOptions& o, std::ostream& out, std::ostream& err) {
  if (!o.artSheet.empty()) {
    std::string error;
    if (!sdl::SavePng(art::ContactSheet(), o.artSheet, &error)) {
      err << "gemfall art: " << error << '\n';
      return 1;
    }
    out << o.artSheet << '\n';
  }
  if (!o.artIcon.empty()) {
    std::string error;
    if (!sdl::SavePng(art::AppIcon(o.artIconSize), o.artIcon, &error)) {
      err << "gemfall art: " << error << '\n';
      return 1;
    }
    out << o.artIcon << '\n';
  }
  if (!o.artSounds.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(o.artSounds, ec);
    for (std::string_view name : art::SoundNames()) {
      const art::Sound* sound = art::SoundClip(name);
      const std::string path =
          (std::filesystem::path(o.artSounds) / (std::string(name) + ".wav")).string();
      if (!sound || !art::WriteWav(*sound, path)) {
        err << "gemfall art: cannot write " << path << '\n';
        return 1;
      }
      out << path << '\n';
    }
  }
  return 0;
}

// Reads and checks the whole script before anything runs.
bool LoadScript(const std::string& file, std::vector<ScriptCommand>& commands, std::ostream& err) {
  std::string text, why;
  if (!ReadFileCapped(file, kScriptMaxBytes, &text, &why)) {
    err << "gemfall: " << why << '\n';
    return false;
  }
  ParsedScript parsed = ParseScript(text);
  if (parsed.error) {
    err << "gemfall: " << FormatScriptError(file, *parsed.error) << '\n';
    return false;
  }
  commands = std::move(parsed.commands);
  return true;
}

int Headless(Runtime& rt, const AppOptions& o, const std::vector<ScriptCommand>* script,
             std::ostream& out, std::ostream& err) {
  HeadlessBackend backend(rt);
  // Clips last as long as the real sounds do, so the game waits on them the
  // same way as with a sound card.
  backend.audio().clipSeconds = art::ClipSeconds;
  if (script) {
    HeadlessHost host(backend);
    std::string error;
    const int status = RunSession(*script, host, out, &error);
    if (status != 0) err << "gemfall: " << Printable(o.scriptFile) << ": " << Printable(error) << '\n';
    return status;
  }
  // The same frames as the window, at the same pace, until the game quits
  // or the process is told to stop.
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  sdl::FramePacer pacer;
  while (!backend.device().QuitRequested() && !gStop) {
    backend.Frame();
    sdl::SleepUntilNextFrame(pacer);
  }
  return 0;
}

int Windowed(Runtime& rt, const AppOptions& o, const std::vector<ScriptCommand>* script,
             std::ostream& out, std::ostream& err) {
  std::string error;
  auto window = sdl::WindowServices::Open(rt, GameWindowOptions(), &error);
  if (!window) {
    err << "gemfall: " << error << '\n';
    return 1;
  }
  int status = 0;
  if (script) {
    WindowHost host(window->window(), rt);
    status = RunSession(*script, host, out, &error);
    if (status != 0) err << "gemfall: " << Printable(o.scriptFile) << ": " << Printable(error) << '\n';
  } else {
    while (!window->device().QuitRequested() && window->window().RunFrame(rt)) {
    }
  }
  return status;
}

}  // namespace

namespace {

int RunLevels(const AppOptions& o, std::ostream& out) {
  if (o.levelsJson)
    out << LevelTableJson().dump(2) << '\n';
  else
    PrintLevelTable(out);
  return 0;
}

// What the player is told when the store had to be set aside at start-up.
void TellAboutStore(const PrefStore& store) {
  if (auto* sqlite = dynamic_cast<const SqlitePrefStore*>(&store))
    if (!sqlite->MovedAsidePath().empty()) TitleManager::SetStoreNotice(sqlite->MovedAsidePath());
}

// Bots, replays and simulations stay in English unless --lang asks, so that
// what they print and show does not depend on who runs them. (The game and
// its scripts follow the settings too: LanguageChoice.)
void ChooseToolLanguage(const AppOptions& o) {
  if (o.lang.empty()) return;
  const std::string code = Lang::Resolve(o.lang);
  Lang::Use(code.empty() ? "en" : code);
  Log::Debug("language " + Lang::Current());
}

}  // namespace

int RunApp(const AppOptions& o, std::ostream& out, std::ostream& err) {
  Log::SetEnabled(o.log);
  if (const auto renderer = sdl::ParseRendererRequest(o.renderer))
    sdl::SetProgramRendererRequest(*renderer);
  if (o.mode == AppOptions::Mode::Prefs) return RunPrefs(o, out, err);
  if (o.mode == AppOptions::Mode::Art) return RunArt(o, out, err);
  if (o.mode == AppOptions::Mode::Lab) return RunLab(o.lab, out, err);
  if (o.mode == AppOptions::Mode::Levels) return RunLevels(o, out);
  if (o.mode != AppOptions::Mode::Play && o.mode != AppOptions::Mode::Script)
    ChooseToolLanguage(o);
  if (!o.storeUrl.empty()) TitleManager::SetStoreUrl(o.storeUrl);
  if (o.noAds) AdManager::SetService(nullptr);
  if (o.mode == AppOptions::Mode::PlayBot) return RunPlayCommand(o.play, out, err);
  if (o.mode == AppOptions::Mode::Replay) return RunReplayCommand(o.replay, out, err);
  if (o.mode == AppOptions::Mode::Sim) return RunSimCommand(o.sim, out, err);

  std::vector<ScriptCommand> script;
  // A script that cannot be read or understood is bad input, like a bad flag.
  if (o.mode == AppOptions::Mode::Script && !LoadScript(o.scriptFile, script, err))
    return kUsageError;

  // A scripted session replays the same game every time unless told
  // otherwise; a player gets a fresh one.
  const uint64_t seed = o.seed                               ? *o.seed
                        : o.mode == AppOptions::Mode::Script ? 1
                                                             : std::random_device{}();
  Rng().Seed(seed);
  Log::Debug("seed " + std::to_string(seed));

  // Pictures and sounds are made on a few cores while the window opens and
  // the title loads; the title makes what it needs itself if no helper got
  // there first. Waiting for all of them would hold back the first frame.
  art::BackgroundGeneration art;
  Runtime rt;
  RegisterScreens(rt);
  const std::string start = o.scene.empty() ? StartScreen() : o.scene;
  if (!rt.HasScreen(start)) {
    err << "gemfall: --scene: no screen named \"" << start << "\"\n";
    return kUsageError;
  }
  SettingsInstalled settings(o);
  // "System" is the desktop's language for a player; a script speaks English
  // unless its settings or --lang say otherwise. Chosen before anything may
  // have to tell the player something.
  LanguageChoice language(rt, o.lang,
                          o.mode == AppOptions::Mode::Play ? Lang::FromEnvironment() : "en");
  settings.TellThePlayer();
  // A script is a test or a bot: it leaves the player's progress alone.
  PrefsInstalled prefs(OpenGameStore(o.dataDir, o.mode == AppOptions::Mode::Script));
  settings.TakeOverFrom(prefs.store());
  TellAboutStore(prefs.store());
  std::unique_ptr<SessionRecorder> recorder;
  if (!o.record.empty()) {
    std::string error;
    recorder = SessionRecorder::Open(rt, o.record, SessionHeader(rt, seed, start, Prefs()), &error);
    if (!recorder) {
      err << "gemfall: " << error << '\n';
      return 1;
    }
  }
  // A session script's screens stay exactly as built; a player is told on
  // any screen when progress cannot be saved.
  if (o.mode != AppOptions::Mode::Script) SaveNoticeAction::Install(rt);
  rt.LoadScreenNow(start);

  const std::vector<ScriptCommand>* commands =
      o.mode == AppOptions::Mode::Script ? &script : nullptr;
  const bool window = o.mode == AppOptions::Mode::Script ? o.scriptWindow : !o.headless;
  int status = window ? Windowed(rt, o, commands, out, err) : Headless(rt, o, commands, out, err);
  if (std::string error; recorder && !recorder->Close(&error)) {
    err << "gemfall: " << error << '\n';
    if (status == 0) status = 1;
  }
  return status;
}

}  // namespace gf
