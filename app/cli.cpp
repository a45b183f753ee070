/*
 * Builds a CLI11 parser whose options write straight into the AppOptions fields, parses argv, then
 * turns the subcommand that was parsed into a mode and its settings. Checks that concern one value
 * sit on the option and run during parsing; checks that need several options together run
 * afterwards. Both kinds end in the same usage error. The fallthrough setting is inherited when a
 * subcommand is created, so it has to be made before the subcommands are added. Without a
 * subcommand the mode keeps its default, Play.
 */
#include "app/cli.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <ostream>
#include <string>
#include <vector>

#include "app/play_command.h"
#include "app/replay_command.h"
#include "app/sim_command.h"
#include "platform/services.h"
#include "platform/tr.h"

namespace gf {

// Parsing fills `o` as it goes, so after a returned status `o` may hold part of a refused command
// line.
std::optional<int> ParseCommandLine(int argc, const char* const* argv, AppOptions& o,
                                    std::ostream& out, std::ostream& err) {
  CLI::App app("Gemfall, a match-3 puzzle game.", "gemfall");
  app.set_version_flag("--version", std::string("gemfall ") + GEMFALL_VERSION);
  // Options of the program may also follow a subcommand's own.
  app.fallthrough();

  // A player's options and commands come first in --help; what tests, bots,
  // designers and developers use is grouped after them.
  const std::string dev = "Developer options";
  const std::string devCommands = "Developer commands";
  // A CLI11 validator answers with an empty string to accept the value and with the error text to
  // refuse it; the lambdas below all follow this.
  app.add_option("--lang", o.lang,
                 "Language of the game's texts: system, en, de or fr (default: the settings, "
                 "else $LANGUAGE/$LC_ALL/$LC_MESSAGES/$LANG)")
      ->check(CLI::Validator(
          [](std::string& v) {
            // Lang::Resolve gives an empty string for a language it does not take, which is what
            // refuses the value here. "system" is let through by name, without asking it.
            if (v == "system" || !Lang::Resolve(v).empty()) return std::string();
            return std::string("must be system, en, de or fr");
          },
          "LANG", "language"));
  // An empty name would fall back to the default: a bot's games meant for
  // a folder of their own would be stored over the player's progress.
  const CLI::Validator named(
      [](std::string& v) { return v.empty() ? std::string("must name a folder") : std::string(); },
      "", "folder");
  app.add_option(
         "--data-dir", o.dataDir,
         "Where progress is stored (default: $GEMFALL_DATA_DIR, else $XDG_DATA_HOME/gemfall, else "
         "~/.local/share/gemfall)")
      ->check(named);
  app.add_option("--config-dir", o.configDir,
                 "Where the settings are kept (default: $XDG_CONFIG_HOME/gemfall, else "
                 "~/.config/gemfall)")
      ->check(named);
  app.add_option("--record", o.record,
                 "Write the session's seed and every input into FILE, for `gemfall replay`");
  app.add_option("--renderer", o.renderer,
                 "What draws the window: auto (the graphics card when there is a real one, else "
                 "the game's own painter), gpu or software; default $GEMFALL_RENDERER, else auto")
      ->check(CLI::IsMember({"auto", "gpu", "software"}));
  app.add_flag("--no-ads", o.noAds, "Play without the advertising stand-in");
  app.add_flag("--log", o.log, "Show the debug log on stderr");

  // The seed is an optional so that the modes can tell whether it was given: play and sim fall
  // back to 1, while lab keeps the default of its own options.
  app.add_option("--seed", o.seed, "Seed of the game's random numbers (replays a game exactly)")
      ->group(dev)
      ->check(CLI::Validator(
          [](std::string& v) {
            // The unsigned conversion alone would take "-3" as 2^64 - 3.
            uint64_t n = 0;
            const char* end = v.data() + v.size();
            auto [p, ec] = std::from_chars(v.data(), end, n);
            // The conversion must also use up the whole text: "12x" gives 12 but stops at the x,
            // so it is refused. An empty text has no digits and 2^64 does not fit, and both set an
            // error code.
            return ec == std::errc() && p == end
                       ? std::string()
                       : "must be a whole number from 0 to 18446744073709551615";
          },
          "", "whole number"));
  app.add_flag("--headless", o.headless, "Run the same frames without a window or sound")
      ->group(dev);
  app.add_option("--scene", o.scene, "Start on this screen")->group(dev);
  app.add_option("--store-url", o.storeUrl, "Address of the maker's page of games (https only)")
      ->group(dev)
      ->check(CLI::Validator(
          // The title's button opens only what this lets through.
          [](std::string& v) { return UrlProblem(v); }, "https://…", "https address"));

  CLI::App* prefs = app.add_subcommand("prefs", "Show, change or reset stored progress");
  prefs->group("Commands");
  // At most one action; a missing one is refused after parsing, so that an unknown action is
  // named as an unexpected argument instead of being hidden behind "a subcommand is required".
  prefs->require_subcommand(0, 1);
  CLI::App* list = prefs->add_subcommand("list", "Every stored key and value");
  CLI::App* get = prefs->add_subcommand("get", "The value the game reads for KEY");
  // `get` and `set` write into the same key field. They cannot collide, because `prefs` takes at
  // most one subcommand.
  get->add_option("KEY", o.prefs.key)->required();
  CLI::App* set = prefs->add_subcommand("set", "Store VALUE under KEY");
  set->add_option("KEY", o.prefs.key)->required();
  set->add_option("VALUE", o.prefs.value)->required();
  CLI::App* reset = prefs->add_subcommand("reset", "Erase all progress");
  reset->add_flag("--yes", o.prefs.yes, "Confirm erasing");

  CLI::App* replay = AddReplayCommand(app, o.replay)->group("Commands");

  CLI::App* script =
      app.add_subcommand("script", "Play a scripted session (headless unless --window)")
          ->group(devCommands);
  script->add_option("FILE", o.scriptFile, "Script to play")->required()->check(CLI::ExistingFile);
  script->add_flag("--window", o.scriptWindow, "Play it in the window, to watch");

  CLI::App* art =
      app.add_subcommand("art", "Write the generated art out for a look")->group(devCommands);
  art->add_option("--sheet", o.artSheet, "Contact sheet of every picture, as PNG");
  art->add_option("--sounds", o.artSounds, "Folder to write every sound into, as WAV");
  // The parser keeps a reference to this vector and fills it during parse, so it has to live until
  // then. With exactly two values expected it ends up either empty or holding the size and the
  // file name, which is why the code below may read both after testing for empty alone.
  std::vector<std::string> icon;
  art->add_option("--icon", icon, "The program's icon, SIZE pixels square, as PNG")
      ->expected(2)
      ->type_name("SIZE FILE.png");

  CLI::App* lab =
      app.add_subcommand("lab", "Play one turn on a board read from a file")->group(devCommands);
  // Kept as plain text here and taken apart after parsing, where a bad value can be reported with
  // the reason ParseLabSwap gives.
  std::string labSwap;
  lab->add_option("--board", o.lab.boardFile, "Board file (7 lines of 6 tokens, top row first)")
      ->required();
  auto* swapOpt = lab->add_option("--swap", labSwap, "Swap the gem at X,Y towards DIR");
  auto* scanOpt = lab->add_flag("--scan", o.lab.scan, "Scan the whole board as loaded");
  // This refuses --swap together with --scan; giving neither is caught after parsing.
  swapOpt->excludes(scanOpt);
  lab->add_option("--level", o.lab.level, "Level whose parameters apply (default 1)");
  lab->add_flag("--json", o.lab.json, "One JSON object instead of the picture");

  CLI::App* levels = app.add_subcommand("levels", "Print the level table")->group(devCommands);
  levels->add_flag("--json", o.levelsJson, "As a JSON array, one object per level");

  CLI::App* play = AddPlayCommand(app, o.play)->group(devCommands);
  CLI::App* sim = AddSimCommand(app, o.sim)->group(devCommands);

  // Every refusal goes through here, so all of them print the message and the usage to `err` and
  // return kUsageError.
  auto usageError = [&](const std::string& message) {
    err << "gemfall: " << message << "\n\n" << app.help();
    return kUsageError;
  };
  try {
    // CLI11 reports --help and --version by throwing too, and both types derive from ParseError.
    // They have to be caught first, or a request for help would be answered as a usage error with
    // status 2 instead of 0.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e, out, err);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e, out, err);
  } catch (const CLI::ParseError& e) {
    return usageError(e.what());
  }

  // From here on each branch sets the mode and then makes the checks and copies that belong to
  // that command alone.
  if (script->parsed()) {
    o.mode = AppOptions::Mode::Script;
    // --headless belongs to the program and may follow the subcommand, so no exclusion between the
    // two options was declared; the pair is checked here.
    if (o.scriptWindow && o.headless)
      return usageError("script: --window and --headless exclude each other");
  } else if (prefs->parsed()) {
    o.mode = AppOptions::Mode::Prefs;
    if (!list->parsed() && !get->parsed() && !set->parsed() && !reset->parsed())
      return usageError(
          "prefs: a subcommand is required: list, get KEY, set KEY VALUE or reset --yes");
    using Action = PrefsCommand::Action;
    // The test above has made sure that one of the four was parsed, so the last case can only be
    // `list`.
    o.prefs.action = get->parsed()     ? Action::kGet
                     : set->parsed()   ? Action::kSet
                     : reset->parsed() ? Action::kReset
                                       : Action::kList;
  } else if (lab->parsed()) {
    o.mode = AppOptions::Mode::Lab;
    // Copied only when given, since lab.seed already holds the lab's own default.
    if (o.seed) o.lab.seed = *o.seed;
    // An empty text after --swap counts as no swap at all.
    if (labSwap.empty() && !o.lab.scan) return usageError("lab: give --swap X,Y,DIR or --scan");
    if (!labSwap.empty()) {
      // Parsed into a local first, so that o.lab.swap is set only by a swap that could be read.
      LabSwapArg swap;
      std::string why;
      if (!ParseLabSwap(labSwap, swap, why)) return usageError("lab: --swap: " + why);
      o.lab.swap = swap;
    }
  } else if (play->parsed()) {
    o.mode = AppOptions::Mode::PlayBot;
    // The play command reads nothing but its own PlayOptions, so what it needs of the program's
    // options is copied over. Without --seed it plays seed 1, the same game each time.
    o.play.seed = o.seed.value_or(1);
    o.play.dataDir = o.dataDir;
    o.play.record = o.record;
    if (auto why = CheckPlayOptions(o.play)) return usageError(*why);
  } else if (replay->parsed()) {
    o.mode = AppOptions::Mode::Replay;
    o.replay.headless = o.headless;
    if (!o.record.empty())
      return usageError("replay: --record records a new session, not a replay");
  } else if (sim->parsed()) {
    o.mode = AppOptions::Mode::Sim;
    // As for play, no seed means seed 1, so a simulation repeated with the same options draws the
    // same run seeds.
    o.sim.seed = o.seed.value_or(1);
    if (auto why = CheckSimOptions(o.sim)) return usageError(*why);
  } else if (levels->parsed()) {
    o.mode = AppOptions::Mode::Levels;
  } else if (art->parsed()) {
    o.mode = AppOptions::Mode::Art;
    if (!icon.empty()) {
      const std::string& size = icon[0];
      // The error code is looked at before the number, and the end position catches trailing text
      // such as "64px". Of clean numbers, 7 and 1025 are refused while 8 and 1024 pass.
      auto [p, ec] = std::from_chars(size.data(), size.data() + size.size(), o.artIconSize);
      if (ec != std::errc() || p != size.data() + size.size() || o.artIconSize < 8 ||
          o.artIconSize > kMaxIconSize)
        return usageError("art: --icon: SIZE must be a whole number from 8 to " +
                          std::to_string(kMaxIconSize));
      o.artIcon = icon[1];
    }
    // The three outputs may be asked for together; only a command that would write nothing is
    // refused.
    if (o.artSheet.empty() && o.artSounds.empty() && o.artIcon.empty())
      return usageError("art: give --sheet FILE.png, --sounds DIR, --icon SIZE FILE.png or more");
  }
  return std::nullopt;
}

}  // namespace gf
