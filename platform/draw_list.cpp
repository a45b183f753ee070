#include "platform/draw_list.h"

#include <algorithm>

namespace gf {

void DrawList::Clear() {
  if (spare_.size() < items_.size()) spare_.resize(items_.size());
  for (DrawItem& item : items_) {
    DrawItem& keep = spare_[item.order < spare_.size() ? item.order : 0];
    keep.picture.swap(item.picture);
    keep.text.swap(item.text);
  }
  items_.clear();
}

DrawItem& DrawList::Add() {
  const size_t k = items_.size();
  DrawItem& item = items_.emplace_back();
  if (k < spare_.size()) {
    item.picture.swap(spare_[k].picture);
    item.text.swap(spare_[k].text);
    item.picture.clear();
    item.text.clear();
  }
  item.order = static_cast<uint32_t>(k);
  return item;
}

void DrawList::SortBackToFront() {
  // The hierarchy order breaks ties, so an unstable sort gives the stable
  // order without the scratch buffer std::stable_sort allocates every call.
  std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.position.z != b.position.z) return a.position.z > b.position.z;
    return a.order < b.order;
  });
}

}  // namespace gf
