#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/media_sources.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace gf::sdl {

// Rendered lines of text as white RGBA32 pictures (tinted when drawn), kept
// while they are in use. A text that changes every frame (a running score)
// makes a new picture each time, so lines not drawn for a few seconds are freed.
// When a weight's font cannot be had (no file, or one SDL_ttf cannot open)
// its text is set in the built-in dot face (platform/bitmap_font.h) at the
// same line height, said once on stderr and once in the window.
class TextCache {
 public:
  explicit TextCache(FontSource fonts);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  struct Line {
    SDL_Surface* surface = nullptr;
    int width = 0, height = 0;
    // Never reused, unlike the surface's address once the line is freed:
    // what the painter keys its converted copies by.
    uint64_t id = 0;
  };
  // `lineHeight` is the distance between lines in pixels: the font is sized
  // so that its own line spacing matches it. `align` -1 left, 0 centre,
  // 1 right places the lines of a text with line breaks against each other.
  // A null surface when the text is empty.
  Line Get(std::string_view text, int lineHeight, bool bold, int align);

  // A text set to stay in a box `boxWidth` × `boxHeight` pixels (height 0:
  // one line's room): the line height it gets, from `lineHeight` down to
  // `floorLineHeight`, and its lines, broken at spaces to the width when
  // `wrap`. `fits` is false when even the floor size spills over the box
  // (the text is then given at the floor size).
  struct Fitted {
    std::string text;
    int lineHeight = 0;
    int lines = 1;
    int width = 0, height = 0;  // of the lines at that size
    bool fits = true;
  };
  const Fitted& Fit(std::string_view text, int lineHeight, bool bold, int boxWidth, int boxHeight,
                    bool wrap, int floorLineHeight);

  // Called once per painted frame: ages entries and frees the stale ones.
  void EndFrame();

  int entryCount() const { return static_cast<int>(entries_.size()); }
  // True once text of that weight is set in the built-in face.
  bool usesBuiltInFace(bool bold) const { return builtIn_[bold ? 1 : 0]; }

  // Dots of the built-in face per line of text: 7 for the letters, 2 above
  // and 2 below, so that its capitals stand as tall in a line as DejaVu's.
  static constexpr int kBuiltInDotsPerLine = 11;

 private:
  static constexpr uint64_t kKeepFrames = 90;
  static constexpr size_t kMaxFonts = 24;
  struct Entry {
    Line line;
    uint64_t lastUse = 0;
  };
  struct Font {
    TTF_Font* font = nullptr;
    uint64_t lastUse = 0;
  };
  static constexpr size_t kMaxFits = 512;
  // What a text is set in at one line height: an opened font, or the
  // built-in face when `ttf` is null.
  struct Face {
    TTF_Font* ttf = nullptr;
    int lineHeight = 0;
    int pixelSize = 0;  // the font's, when there is one
    bool bold = false;
  };
  Face FaceFor(int lineHeight, bool bold);
  TTF_Font* FontFor(int pixelSize, bool bold);
  void UseBuiltInFace(bool bold, const std::string& path);
  int WidthOf(const Face& face, const std::string& line);
  int LineSkip(const Face& face);
  std::string BreakLines(const Face& face, std::string_view text, int width);
  int FontSizeFor(int lineHeight, bool bold);
  SDL_Surface* RenderBuiltIn(std::string_view text, int lineHeight, bool bold, int align);

  FontSource fonts_;
  bool ttfReady_ = false;
  bool builtIn_[2] = {false, false};  // regular and bold
  std::optional<std::string> fontPath_[2];  // asked of `fonts_` once per weight
  float emPerLine_[2] = {0, 0};  // font size per pixel of line spacing, regular and bold
  uint64_t frame_ = 0;
  uint64_t nextId_ = 1;
  std::map<std::pair<int, bool>, Font> openFonts_;
  std::unordered_map<std::string, Entry> entries_;
  std::unordered_map<std::string, Fitted> fits_;
};

}  // namespace gf::sdl
