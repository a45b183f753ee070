#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gf {

// What the player must be told in the window, not only on stderr (progress
// that cannot be saved, ...). Each cause is posted once per run, however
// often it happens; whichever screen is up shows the next one waiting.
namespace PlayerNotice {

// Queues `text` unless `cause` was posted before in this run.
void Post(std::string_view cause, std::string text);
// The oldest text not taken yet.
std::optional<std::string> Take();
// Forgets every cause and text (tests).
void Reset();

}  // namespace PlayerNotice
}  // namespace gf
