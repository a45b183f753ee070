/*
 * Holds texts for the player in a queue behind one lock: Post adds a text unless its cause was
 * posted before, Take hands out the oldest, and Reset forgets both texts and causes.
 */
#include "platform/player_notice.h"

#include <deque>
#include <mutex>
#include <set>

namespace gf::PlayerNotice {
namespace {

struct Board {
  std::mutex mutex;
  std::set<std::string, std::less<>> posted;
  std::deque<std::string> waiting;
};

Board& TheBoard() {
  static Board board;
  return board;
}

}  // namespace

void Post(std::string_view cause, std::string text) {
  Board& b = TheBoard();
  std::lock_guard lock(b.mutex);
  // The cause stays listed after its text is taken.
  if (!b.posted.emplace(cause).second) return;
  b.waiting.push_back(std::move(text));
}

std::optional<std::string> Take() {
  Board& b = TheBoard();
  std::lock_guard lock(b.mutex);
  if (b.waiting.empty()) return std::nullopt;
  std::string text = std::move(b.waiting.front());
  b.waiting.pop_front();
  return text;
}

void Reset() {
  Board& b = TheBoard();
  std::lock_guard lock(b.mutex);
  b.posted.clear();
  b.waiting.clear();
}

}  // namespace gf::PlayerNotice
