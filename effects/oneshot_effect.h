#pragma once

#include <string_view>

namespace gf {

class Object;
class Runtime;

// A ready-made particle look played once where it is made, which removes
// itself when its last particle has gone: fireworks, the magic poof, the
// heart pick-up and the ice hit are made this way, unpooled, a few at a time.
Object* MakeOneShotEffect(Runtime& rt, std::string_view look);

// Registers the one-shot looks as templates under their own names:
// "FireworksBlue", "FireworksRed", "FireworksGreen", "MagicPoof",
// "HeartPickUp", "IceHit".
void RegisterOneShotTemplates(Runtime& rt);

}  // namespace gf
