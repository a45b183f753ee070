// The points that rise from scored gems, watched through whole games.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_play.h"
#include "board/board_types.h"
#include "effects/point_action.h"
#include "platform/object.h"
#include "platform/text_renderer.h"

namespace gf {
namespace {

struct Label {
  Vec3 at;
  float width, height;
  std::string text;
};

// Labels on the screen and still clearly seen (not far into their fade).
std::vector<Label> ShownLabels(const Runtime& rt) {
  std::vector<Label> out;
  rt.ForEachObject([&](Object& o) {
    const auto* p = o.GetComponent<PointAction>();
    const auto* t = o.GetComponent<TextRenderer>();
    if (!p || !t || !o.ActiveInHierarchy() || t->text.empty() || t->color.a < 0.6f) return;
    const Vec3 at = o.position();
    if (at.x == BoardConst::readyPosPoint.x && at.y == BoardConst::readyPosPoint.y) return;
    out.push_back({at, 0.62f * t->lineHeight * float(t->text.size()), t->lineHeight, t->text});
  });
  return out;
}

// No number covers half of another, in any frame of a level won with a
// burst of a whole colour and its 5000s, or of a minute of endless play.
TEST(PointLabels, RisingNumbersNeverCoverEachOther) {
  for (const bool infinite : {false, true}) {
    for (unsigned seed : {1u, 2u, 3u}) {
      PlayOptions o;
      o.seed = seed;
      if (infinite) {
        o.infinite = true;
        o.maxSeconds = 60;
      } else {
        o.level = 1;
      }
      std::ostringstream worst;
      int overlaps = 0;
      PlayHooks hooks;
      hooks.afterFrame = [&](const Runtime& rt) {
        const std::vector<Label> shown = ShownLabels(rt);
        for (size_t i = 0; i < shown.size(); ++i)
          for (size_t j = i + 1; j < shown.size(); ++j) {
            const Label &a = shown[i], &b = shown[j];
            const float dx = (a.width + b.width) / 2 - std::fabs(a.at.x - b.at.x);
            const float dy = (a.height + b.height) / 2 - std::fabs(a.at.y - b.at.y);
            if (dx > 0 && dy > a.height / 2) {
              if (overlaps++ == 0)
                worst << "frame " << rt.clock.frame << ": \"" << a.text << "\" at (" << a.at.x
                      << ", " << a.at.y << ") and \"" << b.text << "\" at (" << b.at.x << ", "
                      << b.at.y << ")";
            }
          }
      };
      test::HeadlessGame game;
      game.Play(o, hooks);
      EXPECT_EQ(overlaps, 0) << (infinite ? "endless" : "level 1") << " seed " << seed << ", first "
                             << worst.str();
    }
  }
}

}  // namespace
}  // namespace gf
