#include "platform/draw_list.h"

#include <algorithm>

namespace gf {

void DrawList::SortBackToFront() {
  std::stable_sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    return a.position.z > b.position.z;
  });
}

}  // namespace gf
