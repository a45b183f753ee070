/*
 * Feeds the session's state, value by value, into one running hash and prints it as hex. The order
 * and number of the values are part of the result, so adding or moving one changes the hashes.
 * Without a game director on the game screen, only the screen, frame and next random draw count.
 */
#include "app/state_hash.h"

#include <cstdio>
#include <string_view>

#include "platform/random.h"
#include "platform/runtime.h"
#include "play/game_manager.h"

namespace gf {
namespace {

// FNV-1a: tiny, and the same on every compiler.
class Fnv {
 public:
  // The closing zero byte marks where the text ends, so it cannot blend into what follows.
  void Add(std::string_view s) {
    for (char c : s) Byte(static_cast<uint8_t>(c));
    Byte(0);
  }
  // Shifting takes the lowest byte first on any machine, whatever its byte order.
  void Add(int64_t v) {
    for (int i = 0; i < 8; ++i) Byte(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
  }
  uint64_t value() const { return h_; }

 private:
  void Byte(uint8_t b) {
    h_ ^= b;
    h_ *= 1099511628211ull;
  }
  uint64_t h_ = 14695981039346656037ull;
};

}  // namespace

std::string StateHash(const Runtime& rt) {
  Fnv h;
  h.Add(rt.screenName());
  h.Add(static_cast<int64_t>(rt.clock.frame));
  // A copy draws without moving the game's own generator on.
  Random next = Rng();
  h.Add(static_cast<int64_t>(next.NextU32()));
  const Object* director = rt.screenName() == "GameScene" ? rt.Find("GameDirector") : nullptr;
  if (const GameManager* gm = director ? director->GetComponent<GameManager>() : nullptr) {
    for (int x = 0; x < Board::xSize; ++x)
      for (int y = 0; y < Board::ySize; ++y) {
        const CellInfo* c = gm->board.GetCell(x, y);
        h.Add(static_cast<int64_t>(gm->board.GetGemKind(x, y)));
        // A missing cell adds -1 three times, so the cells after it keep their place.
        h.Add(c ? c->gemFrozenDepth : -1);
        h.Add(c ? static_cast<int64_t>(c->blockKind) : -1);
        h.Add(c ? c->blockPaintDepth : -1);
      }
    const PlayCounters& k = gm->counters;
    for (int v :
         {k.moves, k.moveRemains, k.statScore, k.statVitalPoint, k.statBulbCount, k.comboCount,
          gm->lvlNo, gm->rebirth, static_cast<int>(gm->inputStat), static_cast<int>(gm->animStat)})
      h.Add(v);
  }
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h.value()));
  return buf;
}

}  // namespace gf
