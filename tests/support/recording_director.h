#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/runtime.h"

namespace gf::test {

// Stands in for a screen's director on "GameDirector" and writes down every
// call and report it gets, in order, with the frame and game time it came
// at. A test's director derives from it as ComponentT<Self,
// RecordingDirector>, declares the messages it answers and implements the
// host interfaces the code under test calls, each by noting the call.
class RecordingDirector : public Component {
 public:
  struct Heard {
    std::string message;
    Object* obj = nullptr;
    uint64_t frame = 0;
    double at = 0;  // game time
  };

  void Note(std::string message, Object* obj = nullptr) {
    heard.push_back({std::move(message), obj, runtime().clock.frame, runtime().clock.time});
  }

  int Count(std::string_view message) const {
    int n = 0;
    for (const Heard& h : heard) n += h.message == message;
    return n;
  }

  // What was heard, in order; with a prefix only what starts with it.
  std::vector<std::string> Names(std::string_view prefix = "") const {
    std::vector<std::string> out;
    for (const Heard& h : heard)
      if (h.message.compare(0, prefix.size(), prefix) == 0) out.push_back(h.message);
    return out;
  }

  // The objects and frames of one message, in order.
  std::vector<Object*> ObjectsOf(std::string_view message) const {
    std::vector<Object*> out;
    for (const Heard& h : heard)
      if (h.message == message) out.push_back(h.obj);
    return out;
  }
  std::vector<uint64_t> FramesOf(std::string_view message) const {
    std::vector<uint64_t> out;
    for (const Heard& h : heard)
      if (h.message == message) out.push_back(h.frame);
    return out;
  }

  std::vector<Heard> heard;
};

}  // namespace gf::test
