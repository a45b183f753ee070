#pragma once

#include "platform/math.h"

namespace gf {

class Object;
class Runtime;

// What lets a sliding panel read and answer on its own over a busy screen:
// an opaque face behind its see-through frame, and (with `shadeView`) a dim
// hung from it that covers the whole view while the panel is in place and
// takes the taps meant for what lies behind. The dim is sized so that it
// leaves the view with the panel when the panel slides out sideways.
void BackPanel(Runtime& rt, Object* panel, Vec2 size, bool shadeView);

// Colour of the face; the frame's own picture is drawn over it.
inline constexpr Color kPanelFace{1, 1, 1, 1};
inline constexpr Color kPanelShade{0, 0, 0.04f, 0.55f};
// The dim's size: wider and taller than any view of the screens that use it,
// and narrower than the distance a hidden panel stands off (15 units).
inline constexpr Vec2 kPanelShadeSize{12, 20};

}  // namespace gf
