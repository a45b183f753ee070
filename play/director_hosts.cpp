/*
 * Forwards each call straight to the GameManager held by reference, with no state or checks of its
 * own, so the manager must outlive this object. Supply hands out the manager's own gem supply
 * rather than a copy, and the picked gem and the infinite-mode flag are read afresh on each call.
 */
#include "play/director_hosts.h"

#include "play/game_manager.h"

namespace gf {

GemSupply& DirectorHosts::Supply() { return gm_.supply; }
void DirectorHosts::InitUI() { gm_.InitUI(); }
void DirectorHosts::LevelReady() { gm_.LevelReady(); }
void DirectorHosts::MakeTutorObject(int x, int y, int kint) { gm_.MakeTutorObject(x, y, kint); }
void DirectorHosts::ActiveInput(bool toggle) { gm_.ActiveInput(toggle); }
void DirectorHosts::MakeFinger(Vec2 pos) { gm_.MakeFinger(pos); }
void DirectorHosts::MoveFinger(Vec2 pos) { gm_.MoveFinger(pos); }
void DirectorHosts::ActiveFinger(bool toggle) { gm_.ActiveFinger(toggle); }
void DirectorHosts::DestroyFinger() { gm_.DestroyFinger(); }
void DirectorHosts::ShowTutorLine(bool toggle) { gm_.ShowTutorLine(toggle); }
void DirectorHosts::UpdateInfiniteStat() { gm_.UpdateInfiniteStat(); }
bool DirectorHosts::CheckFinish() { return gm_.CheckFinish(); }
Object* DirectorHosts::GetPickedGem() const { return gm_.pickedGem; }
bool DirectorHosts::IsInfiniteMode() const { return gm_.infiniteMode; }

}  // namespace gf
