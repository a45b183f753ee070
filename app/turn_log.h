#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/math.h"
#include "play/bot.h"

namespace gf {

class GameManager;
class Runtime;

// One turn as the game took it: from the frame its swap began moving until
// input reopened (or the level ended, or the run stopped first).
struct TurnRecord {
  BotMove swap;          // the cell dragged from and the direction, as the game read the drag
  bool counted = false;  // it cost a move (the two gems differed)
  int passes = 0;        // resolution passes it started
  int points = 0;        // what the score gained during it
  uint64_t startFrame = 0, endFrame = 0;
  double startTime = 0, endTime = 0;
  // How it closed: input reopened on a settled board, or the level ended.
  // Neither when the run stopped in the middle of it.
  bool reopened = false;
  bool levelOver = false;
  double Seconds() const { return endTime - startTime; }
};

// Notes the turns of the game screen from outside, looking at the director
// between frames only, so that a bot's run and the replay of its recording
// note the same turns. Call Look once before the first frame and after
// every frame; Finish at the end.
class TurnLog {
 public:
  void Look(const Runtime& rt);
  // Closes a turn still under way; its record says it neither reopened nor
  // ended the level.
  void Finish(const Runtime& rt);

  const std::vector<TurnRecord>& turns() const { return turns_; }
  // Turns begun so far, the one under way included.
  size_t Begun() const { return turns_.size() + (open_ ? 1 : 0); }
  bool Open() const { return open_.has_value(); }

  // Called as each turn closes, with the director as it is then.
  std::function<void(const GameManager&, const TurnRecord&)> onClose;

 private:
  void Close(const GameManager* gm, const Runtime& rt);

  std::optional<TurnRecord> open_;
  int movesAtStart_ = 0;
  int scoreAtStart_ = 0;
  bool passRunning_ = false;
  Vec3 lastTarget_{-1, -1, 0};
  std::vector<TurnRecord> turns_;
};

}  // namespace gf
