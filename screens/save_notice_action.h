#pragma once

#include <string>

#include "platform/component.h"

namespace gf {

class Runtime;

// A strip across the top of whichever screen is up, telling the player what
// the progress store could not do (PlayerNotice: progress cannot be saved,
// and why), one notice at a time for a few seconds each. It is kept across
// screen loads, takes no touches, and once a second gives the store its
// chance to write again what is waiting.
class SaveNoticeAction : public ComponentT<SaveNoticeAction> {
 public:
  static constexpr double kShowSeconds = 7;
  static constexpr const char* kObjectName = "SaveNotice";
  // Characters per line where the fonts cannot tell: the most a word keeps
  // on one line, and the estimate of the strip's lines headless.
  static constexpr size_t kColumns = 44;

  // Makes the notice's object, once per runtime.
  static Object* Install(Runtime& rt);

  void Update() override;
  // The notice on show; empty when none is.
  const std::string& shown() const { return shown_; }

  const char* TypeName() const override { return "SaveNoticeAction"; }

 private:
  void Place();

  std::string shown_;
  double until_ = 0;
  int frames_ = 0;
};

// `text` broken into lines of at most `columns` characters, at spaces where
// it can and inside a long word (a path) where it must.
std::string WrapNoticeText(const std::string& text, size_t columns);
// `text` with each word longer than `columns` characters (a path) cut into
// lines of that many, the rest left for the fonts to break at spaces.
std::string BreakLongWords(const std::string& text, size_t columns);

}  // namespace gf
