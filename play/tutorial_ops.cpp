// The director's side of the tutorial: scripted gems, the input gate and
// the demonstrating finger.

#include "platform/object.h"
#include "platform/runtime.h"
#include "play/game_manager.h"

namespace gf {
namespace {

Vec3 IndexArg(Vec2 pos) {
  return {pos.x, pos.y, 0};
}

}  // namespace

// kint is a position in supply.arrGemIdx, not the gem value itself; a position outside the list
// makes nothing.
void GameManager::MakeTutorObject(int x, int y, int kint) {
  if (kint < 0 || kint >= static_cast<int>(supply.arrGemIdx.size())) return;
  supply.MakeGemObject(x, y, supply.arrGemIdx[static_cast<size_t>(kint)]);
}

void GameManager::ActiveInput(bool toggle) {
  inputStat = toggle ? IN_STAT::READY : IN_STAT::BLOCK;
}

// One finger at a time: while one exists, another call neither creates nor moves it. The new
// object starts at colliderPos and receives its cell through kAppear.
void GameManager::MakeFinger(Vec2 pos) {
  if (fingerPointer) return;
  Object* finger = runtime().Instantiate(kFingerTemplate, colliderPos);
  fingerPointer = finger;
  SendMessage(finger, kAppear, IndexArg(pos));
}

void GameManager::MoveFinger(Vec2 pos) {
  SendMessage(fingerPointer.Get(), kMoveFinger, IndexArg(pos));
}

void GameManager::ActiveFinger(bool toggle) {
  SendMessage(fingerPointer.Get(), kActiveFinger, toggle);
}

void GameManager::ShowTutorLine(bool toggle) {
  if (Object* line = runtime().Find(GameHud::kTutorLineName)) line->SetActive(toggle);
}

// The reference is cleared even if the finger is already gone, so that MakeFinger can create the
// next one.
void GameManager::DestroyFinger() {
  if (Object* finger = fingerPointer.Get()) runtime().Destroy(finger);
  fingerPointer = {};
}

}  // namespace gf
