/*
 * Declares a loader message for every level in the table and sets levels up in two steps.
 * LoadLevel fills the supply and may store the name of an arrange routine; ArrangeLevelObjects
 * later starts the routine by that name, so it has to come second. PlayScenario then starts a
 * stored scenario or opens the level.
 */
#include "levels/level_manager.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "board/gem_supply.h"
#include "levels/level_host.h"
#include "levels/level_table.h"
#include "platform/log.h"
#include "platform/object.h"

namespace gf {
namespace {

// The pre-set cells: second and fifth column of the fourth row, symmetric
// about the middle of the board.
constexpr int kPresetCells[2][2] = {{1, 3}, {4, 3}};

// n must be a level in the table. The test runs at compile time, where a null row would stop the
// build.
constexpr bool HasPreset(int n) {
  return FindLevelRow(n)->preset != EN_ESNC::NONE;
}

template <int N>
void DeclareLevel(MessageTable<LevelManager>& t) {
  t.On(LevelManager::LoaderName(N), &LevelManager::LoadLevelN<N>);
  // LoadLevel stores an arrange routine's name only under this same condition, so it cannot name a
  // routine that was left undeclared here.
  if constexpr (HasPreset(N))
    t.Routine(LevelManager::ArrangeRoutineName(N), &LevelManager::ArrangeLvlRoutine<N>);
}

template <int... I>
void DeclareLevels(MessageTable<LevelManager>& t, std::integer_sequence<int, I...>) {
  (DeclareLevel<I + 1>(t), ...);
}

}  // namespace

void LevelManager::DeclareMessages(MessageTable<LevelManager>& t) {
  // The sequence counts from 0 to kLevelCount - 1; DeclareLevels adds 1 to reach the level
  // numbers.
  DeclareLevels(t, std::make_integer_sequence<int, kLevelCount>{});
  t.On("LoadTutor1", &LevelManager::LoadTutor1);
  t.Routine("ArrangeTutor1Routine", &LevelManager::ArrangeTutor1Routine);
  t.Routine("Totur1Routine", &LevelManager::Totur1Routine);
  t.On("ArrangeLevelObjects", &LevelManager::ArrangeLevelObjects);
  t.On("PlayScenario", &LevelManager::PlayScenario);
}

template <int N>
Routine LevelManager::ArrangeLvlRoutine() {
  ArrangePreset(N);
  co_return;
}

std::string LevelManager::LoaderName(int n) {
  return "LoadLevel" + std::to_string(n);
}

// Serves both the declaration and LoadLevel, which keeps the two names equal: 37 gives
// "ArrangeLvl37Routine".
std::string LevelManager::ArrangeRoutineName(int n) {
  return "ArrangeLvl" + std::to_string(n) + "Routine";
}

void LevelManager::Awake() {
  if (!gm && gameObject()) gm = gameObject()->GetComponent<LevelHost>();
}

// Repeats the lookup while gm is unset, so a director added to the object after Awake is still
// found. Callers must be ready for null.
LevelHost* LevelManager::Host() {
  if (!gm && gameObject()) gm = gameObject()->GetComponent<LevelHost>();
  return gm;
}

void LevelManager::LoadLevel(int n) {
  const LevelRow* row = FindLevelRow(n);
  LevelHost* host = Host();
  if (!row || !host) return;
  GemSupply& supply = host->Supply();
  supply.SetLevelInfo(MakeLevelInfo(*row));
  supply.SetLevelGemKind(row->colours);
  if (row->preset != EN_ESNC::NONE && !supply.infiniteMode) arrangeFunction = ArrangeRoutineName(n);
}

void LevelManager::ArrangePreset(int n) {
  const LevelRow* row = FindLevelRow(n);
  LevelHost* host = Host();
  if (!row || !host) return;
  // A pearl in a pre-set cell refuses its essence; the other cell still gets one.
  for (const auto& cell : kPresetCells) host->Supply().AttachEssence(cell[0], cell[1], row->preset);
}

void LevelManager::ArrangeLevelObjects() {
  if (!arrangeFunction.empty()) StartRoutine(std::string_view(arrangeFunction));
  if (LevelHost* host = Host()) host->InitUI();
}

void LevelManager::PlayScenario() {
  // With no scenario the level opens for input right here; otherwise nothing in this method calls
  // LevelReady.
  if (scenarioFunction.empty()) {
    if (LevelHost* host = Host()) host->LevelReady();
    return;
  }
  StartRoutine(std::string_view(scenarioFunction));
}

void LevelManager::DumpState(nlohmann::json& out) const {
  out["arrangeFunction"] = arrangeFunction;
  out["scenarioFunction"] = scenarioFunction;
}

}  // namespace gf
