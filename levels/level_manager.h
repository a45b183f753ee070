#pragma once

#include <string>

#include "platform/component.h"
#include "platform/routine.h"

namespace gf {

class LevelHost;
class TutorHost;

// The level catalogue, a component beside the game director on the object
// "GameDirector". It answers "LoadLevel1" .. "LoadLevel150" from the level
// table, runs the level's arrange routine ("ArrangeLvl<N>Routine", for the
// levels with a pre-set essence pair) on "ArrangeLevelObjects", and declares
// the level ready on "PlayScenario". The tutorial's loader and routines
// ("LoadTutor1", "ArrangeTutor1Routine", "Totur1Routine") are in
// levels/tutorial.cpp.
class LevelManager : public ComponentT<LevelManager> {
 public:
  static void DeclareMessages(MessageTable<LevelManager>& t);

  // What the catalogue and the tutorial ask of the game director: handed
  // over by SetHosts, or else a component of the same object implementing
  // them, found on first use.
  LevelHost* gm = nullptr;
  TutorHost* tutor = nullptr;
  void SetHosts(LevelHost* level, TutorHost* tutorHost) {
    gm = level;
    tutor = tutorHost;
  }
  std::string arrangeFunction;
  std::string scenarioFunction;

  void Awake() override;

  // The loader of level n (the named loaders call it).
  void LoadLevel(int n);
  void ArrangeLevelObjects();
  void PlayScenario();

  void LoadTutor1();
  Routine ArrangeTutor1Routine();
  Routine Totur1Routine();

  static std::string LoaderName(int n);
  static std::string ArrangeRoutineName(int n);

  const char* TypeName() const override { return "LevelManager"; }
  void DumpState(nlohmann::json& out) const override;

  template <int N>
  void LoadLevelN() {
    LoadLevel(N);
  }
  template <int N>
  Routine ArrangeLvlRoutine();

 private:
  LevelHost* Host();
  // Both pre-set cells of level n, as every arrange routine does.
  void ArrangePreset(int n);
};

}  // namespace gf
