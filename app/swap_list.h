#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "play/bot.h"

namespace gf {

// A swap as `gemfall play --swaps` and the lab write it: "X,Y,DIR", the
// cell of the dragged gem counted from the bottom left, DIR one of LEFT,
// RIGHT, UP and DOWN.
std::string SwapText(const BotMove& swap);
// Swaps joined by ';', which `--swaps` reads back.
std::string SwapListText(const std::vector<BotMove>& swaps);

// "X,Y,DIR;X,Y,DIR;…" (empty items are skipped). False with the reason in
// why for a malformed item or a swap off the board.
bool ParseSwapList(std::string_view text, std::vector<BotMove>& out, std::string& why);

}  // namespace gf
