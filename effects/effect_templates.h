#pragma once

namespace gf {

class Object;
class Runtime;

// The board effects as templates, made at the origin (Instantiate places
// them). The game screen's builder registers them under these names:
//   "BurstBallEffect"  sparks of a bursting gem   (BurstAction)
//   "SmokeAnim"        puff over a touched gem     (SmokeAction)
//   "CWaveAnim"        ring around a touched gem   (CWaveAction)
//   "PointAnim"        floating points             (PointAction, child "PointAnimBack")
Object* MakeBurstBallEffect(Runtime& rt);
Object* MakeSmokeAnim(Runtime& rt);
Object* MakeCWaveAnim(Runtime& rt);
Object* MakePointAnim(Runtime& rt);

// All four at once.
void RegisterEffectTemplates(Runtime& rt);

}  // namespace gf
