#pragma once

#include "art/image.h"
#include "art/shapes.h"

// The picture generators behind the name table (pictures.cpp).
namespace gf::art::make {

// gem_pictures.cpp
Image Gem(int kind);
}  // namespace gf::art::make

namespace gf::art {
class Cog {
 public:
  Cog(int teeth, float root, float tip, float halfAngle);
  float operator()(Vec2 p) const;

 private:
  float sector_, root_;
  Poly tooth_;
};
}  // namespace gf::art

namespace gf::art::make {
// board_pictures.cpp
Image Pearl(int);
Image Stone(int);
Image Frozen(int);
Image Bound(int);
Image Badge(int which);  // 0 bomb, 1 plus, 2 elec
Image TouchRing(int hazard);
Image Blind(int);
Image BoardCell(int);
// backdrop_pictures.cpp
Image Sky(int night);
Image TitleSky(int);
Image MapSky(int);
Image LoadingBack(int);
// ui_pictures.cpp
Image Battery(int charge);
Image Bulb(int lit);
Image RoundButton(int icon);  // see ButtonIcon in ui_pictures.cpp
Image ButtonWide(int);
Image Panel(int);
Image Banner(int);
Image HudPlate(int);
Image GaugeBar(int part);  // 0 bar, 1 end, 2 combo gauge
Image HudIcon(int which);  // 0 heart, 1 bulb, 2 vital
Image LevelBtn(int dim);
// decor_pictures.cpp
Image Circuit(int);
Image CircuitSpot(int);
Image FocusFrame(int);
Image MapWire(int);
Image Gear(int);
Image Star(int);
Image Spinner(int);
Image Cloud(int);
Image Finger(int);
Image TitleEmblem(int);
Image ParticleTexture(int which);  // see particle_look.h
// figure_pictures.cpp
Image LightMan(int frame);
Image LittleLight(int frame);

}  // namespace gf::art::make
