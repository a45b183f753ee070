// The simulator across machines: a slice's runs written out as they are, and
// the slices read back and merged into what one run on one machine gives.

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "app/sim_command.h"
#include "platform/printable.h"
#include "platform/read_file.h"
#include "store/map_records.h"

namespace gf {
namespace {

// Written by SimPartialJson and demanded by ReadSlice; changing it makes slices already written
// unreadable.
constexpr const char* kKind = "gemfall sim partial";

// One file's slice: its options and runs, read and checked on their own.
struct Slice {
  // Counted from 1: ReadSlice accepts only 1 <= shard <= shards.
  int shard = 0, shards = 0;
  int from = 0, to = 0, runs = 0;
  PlayOptions::Bot bot = PlayOptions::Bot::Greedy;
  uint64_t seed = 0;
  std::vector<SimRun> results;
};

// Some two million runs fit in a slice's file of this size; a larger one is
// refused rather than read into memory (such a run takes more slices).
constexpr size_t kMaxSliceBytes = size_t{256} << 20;

// Checks what one file can show by itself; whether the slices fit together and their runs belong
// is left to MergeSimPartials. `error` must not be null. On false `s` may be half filled and is
// not to be used.
bool ReadSlice(const std::string& path, Slice& s, std::string* error) {
  std::string text;
  if (!ReadFileCapped(path, kMaxSliceBytes, &text, error)) return false;
  const std::string shown = Printable(path);
  try {
    const nlohmann::json j = nlohmann::json::parse(text);
    // Lets go of the text once parsed, so that a large file is not held beside its tree while the
    // runs are built.
    text = std::string();
    // The object test comes first because value() throws on anything else, and the reader would
    // get the library's message instead of this one.
    if (!j.is_object() || j.value("kind", "") != kKind) {
      *error = shown + ": not a partial result of gemfall sim --shard K/N --json";
      return false;
    }
    // at() throws when a key or element is missing and get() when the type is wrong, so a
    // malformed field ends in the catch below rather than as a default value.
    s.shard = j.at("shard").at(0).get<int>();
    s.shards = j.at("shard").at(1).get<int>();
    s.from = j.at("levels").at(0).get<int>();
    s.to = j.at("levels").at(1).get<int>();
    s.runs = j.at("runs").get<int>();
    const std::string bot = j.at("bot").get<std::string>();
    if (bot != "greedy" && bot != "first") {
      *error = shown + ": unknown bot \"" + Printable(bot.substr(0, 40)) + "\"";
      return false;
    }
    s.bot = bot == "first" ? PlayOptions::Bot::First : PlayOptions::Bot::Greedy;
    s.seed = j.at("seed").get<uint64_t>();
    // Checked before anything is computed from them: these limits bound the number of runs, for
    // which the merge reserves memory.
    if (s.shards < 1 || s.shard < 1 || s.shard > s.shards || s.from < 1 ||
        s.to > MapRecords::maxLevel || s.from > s.to || s.runs < 1 || s.runs > 100000) {
      *error = shown + ": its slice, levels or runs are out of range";
      return false;
    }
    for (const nlohmann::json& r : j.at("results")) {
      SimRun run;
      run.level = r.at("level").get<int>();
      run.run = r.at("run").get<int>();
      run.seed = r.at("seed").get<uint64_t>();
      run.won = r.at("won").get<bool>();
      run.score = r.at("score").get<int>();
      run.movesLeft = r.at("movesLeft").get<int>();
      run.battery = r.at("battery").get<int>();
      run.seconds = r.at("seconds").get<double>();
      run.ended = r.at("ended").get<std::string>();
      s.results.push_back(std::move(run));
    }
  } catch (const nlohmann::json::exception& e) {
    *error = shown + ": " + Printable(e.what());
    return false;
  }
  return true;
}

}  // namespace

// The keys and their types must match what ReadSlice asks for, and the bot's name must be one of
// the two it accepts. Runs are written whatever their `ended` says, since the merge wants every
// run accounted for.
nlohmann::json SimPartialJson(const SimOptions& o, const std::vector<SimRun>& runs) {
  nlohmann::json j;
  j["kind"] = kKind;
  j["shard"] = {o.shard, o.shards};
  j["levels"] = {o.from, o.to};
  j["runs"] = o.runs;
  j["bot"] = BotName(o.bot);
  j["seed"] = o.seed;
  nlohmann::json results = nlohmann::json::array();
  for (const SimRun& r : runs)
    results.push_back({{"level", r.level},
                       {"run", r.run},
                       {"seed", r.seed},
                       {"won", r.won},
                       {"score", r.score},
                       {"movesLeft", r.movesLeft},
                       {"battery", r.battery},
                       {"seconds", r.seconds},
                       {"ended", r.ended}});
  j["results"] = std::move(results);
  return j;
}

// Works from the outside in: each file alone, then the slices against each other, then every run.
// Needs at least one file, as the first sets what the others must match. On false `o` and `runs`
// may already be changed, so the caller must not use them.
bool MergeSimPartials(const std::vector<std::string>& files, SimOptions& o,
                      std::vector<SimRun>& runs, std::string* error) {
  std::vector<Slice> slices(files.size());
  for (size_t i = 0; i < files.size(); ++i)
    if (!ReadSlice(files[i], slices[i], error)) return false;
  const Slice& first = slices.front();
  std::set<int> seen;
  for (size_t i = 0; i < slices.size(); ++i) {
    const Slice& s = slices[i];
    if (s.shards != first.shards || s.from != first.from || s.to != first.to ||
        s.runs != first.runs || s.bot != first.bot || s.seed != first.seed) {
      *error = files[i] + " is a slice of another simulation than " + files.front() +
               " (levels, runs, bot, seed or slice count differ)";
      return false;
    }
    if (!seen.insert(s.shard).second) {
      *error = "slice " + std::to_string(s.shard) + "/" + std::to_string(s.shards) +
               " is given twice (" + files[i] + ")";
      return false;
    }
  }
  // Numbers are within 1..shards and repeats were refused above, so passing this means each slice
  // is there once. Given 1/3 and 3/3, it reports 2/3.
  for (int k = 1; k <= first.shards; ++k)
    if (!seen.count(k)) {
      *error = "slice " + std::to_string(k) + "/" + std::to_string(first.shards) + " is missing";
      return false;
    }
  o.from = first.from;
  o.to = first.to;
  o.levels = std::to_string(o.from) + "-" + std::to_string(o.to);
  o.runs = first.runs;
  o.bot = first.bot;
  o.seed = first.seed;
  // The result is the whole simulation, no longer a slice.
  o.shard = o.shards = 0;
  // Every run of the range exactly once, each with the seed its level and
  // number give.
  const size_t total = static_cast<size_t>(o.to - o.from + 1) * static_cast<size_t>(o.runs);
  std::vector<bool> got(total, false);
  runs.clear();
  runs.reserve(total);
  for (size_t i = 0; i < slices.size(); ++i)
    for (SimRun& r : slices[i].results) {
      const std::string which =
          files[i] + ": run " + std::to_string(r.run) + " of level " + std::to_string(r.level);
      // Must come before the index is worked out, which relies on both numbers being in range.
      if (r.level < o.from || r.level > o.to || r.run < 0 || r.run >= o.runs) {
        *error = which + " lies outside the simulation";
        return false;
      }
      // Level by level, then run by run: with levels from 5 and 100 runs each, run 3 of level 7 is
      // 2 * 100 + 3 = 203.
      const size_t index =
          static_cast<size_t>(r.level - o.from) * static_cast<size_t>(o.runs) + r.run;
      if (got[index]) {
        *error = which + " is there twice";
        return false;
      }
      // Matching options do not prove that the runs belong to them, so each seed is derived again
      // from the base seed, level and run.
      if (r.seed != SimSeed(o.seed, r.level, r.run)) {
        *error = which + " was played from another seed";
        return false;
      }
      got[index] = true;
      runs.push_back(std::move(r));
    }
  // With strays and repeats refused, the count alone shows whether any run is missing, and it
  // cannot exceed the total.
  if (runs.size() != total) {
    *error = std::to_string(total - runs.size()) + " runs of the simulation are missing";
    return false;
  }
  // In the order one run on one machine has them, which the sums follow.
  std::sort(runs.begin(), runs.end(), [](const SimRun& a, const SimRun& b) {
    // Level and run together are unique by now, so the order is fully determined. It matters
    // because Summarise adds doubles, whose rounding depends on the order.
    return a.level != b.level ? a.level < b.level : a.run < b.run;
  });
  return true;
}

}  // namespace gf
