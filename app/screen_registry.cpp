/*
 * Names the opening screen and registers the title, map, game and demo screens with the runtime
 * that loads them.
 */
#include "app/screen_registry.h"

#include "app/demo_scene.h"
#include "platform/runtime.h"
#include "screens/game_scene.h"
#include "screens/map_scene.h"
#include "screens/title_scene.h"

namespace gf {

const char* StartScreen() {
  return "TitleScene";
}

void RegisterScreens(Runtime& rt) {
  RegisterTitleScene(rt);
  RegisterMapScene(rt);
  RegisterGameScene(rt);
  rt.RegisterScreen(kDemoScene, BuildDemoScene);
}

}  // namespace gf
