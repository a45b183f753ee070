/*
 * Turns text into white pictures and keeps them for reuse, and finds the size at which a text
 * stays in a box. Get and Fit both ask FaceFor, which gives either an opened font sized to the
 * line height or the built-in dots; a weight that falls back to the dots stays there. The frame
 * counter dates pictures and fonts: EndFrame frees old pictures, while an old font is closed only
 * when a new one needs its place. Surfaces handed out still belong to the cache.
 */
#include "platform/sdl/text_cache.h"

#include "platform/sdl/sdl_api.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/bitmap_font.h"
#include "platform/image.h"
#include "platform/log.h"
#include "platform/player_notice.h"
#include "platform/tr.h"

namespace gf::sdl {

TextCache::TextCache(FontSource fonts) : fonts_(std::move(fonts)) {
  // TTF_Init counts its callers, so every cache holds one reference.
  if (std::string missing; !OpenLibrary(SdlLibrary::kTtf, &missing)) {
    // No call may reach the font library's table now: it would end the
    // program. Every text is set in the built-in letters.
    UseBuiltInFace(false, "no font library: " + missing);
    UseBuiltInFace(true, "no font library: " + missing);
    return;
  }
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) {
    const std::string why = std::string("SDL_ttf failed to start: ") + TTF_GetError();
    UseBuiltInFace(false, why);
    UseBuiltInFace(true, why);
  }
}

void TextCache::UseBuiltInFace(bool bold, const std::string& why) {
  if (builtIn_[bold ? 1 : 0]) return;
  builtIn_[bold ? 1 : 0] = true;
  // The font source says on its own when it found no file; a file that
  // would not open, or a text library that would not start, is said here.
  // Either way once a run, however many caches come and go.
  static std::atomic<bool> told{false};
  // An empty reason stops before the exchange, so it does not use up the one message that a later
  // reason may need.
  if (!why.empty() && !told.exchange(true)) {
    Log::Notice(why + "; text is drawn in the built-in letters");
  }
  PlayerNotice::Post("no-fonts", Tr("No fonts found: text is in plain letters."));
}

// Fonts are closed while SDL_ttf still runs. If it never started, both weights are in the built-in
// face and openFonts_ is empty, so no call reaches the library.
TextCache::~TextCache() {
  for (auto& [key, e] : entries_) SDL_FreeSurface(e.line.surface);
  for (auto& [key, f] : openFonts_) TTF_CloseFont(f.font);
  if (ttfReady_) TTF_Quit();
}

// The font returned belongs to openFonts_, and a later call may close it to make room, so use it
// before asking for another size.
TTF_Font* TextCache::FontFor(int pixelSize, bool bold) {
  auto key = std::make_pair(pixelSize, bold);
  if (auto it = openFonts_.find(key); it != openFonts_.end()) {
    it->second.lastUse = frame_;
    return it->second.font;
  }
  if (builtIn_[bold ? 1 : 0]) return nullptr;
  if (!fonts_) {
    UseBuiltInFace(bold, "");
    return nullptr;
  }
  if (openFonts_.size() >= kMaxFonts) {
    // A size tween would otherwise open one font per frame it passes.
    auto oldest = std::min_element(openFonts_.begin(), openFonts_.end(), [](auto& a, auto& b) {
      return a.second.lastUse < b.second.lastUse;
    });
    TTF_CloseFont(oldest->second.font);
    openFonts_.erase(oldest);
  }
  std::optional<std::string>& path = fontPath_[bold ? 1 : 0];
  if (!path) path = fonts_(bold);
  if (path->empty()) {
    UseBuiltInFace(bold, "");
    return nullptr;
  }
  TTF_Font* font = TTF_OpenFont(path->c_str(), pixelSize);
  if (!font) {
    UseBuiltInFace(bold, "font \"" + *path + "\" cannot be opened: " + TTF_GetError());
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  openFonts_[key] = Font{font, frame_};
  return font;
}

// Works out the font size whose line spacing comes to `lineHeight`, from one measurement per
// weight at size 100. A font that skips 125 pixels there has a ratio of 0.8, so a line height of
// 40 asks for size 32. Returns 0 when no font opens.
int TextCache::FontSizeFor(int lineHeight, bool bold) {
  float& ratio = emPerLine_[bold ? 1 : 0];
  if (ratio <= 0) {
    constexpr int kProbe = 100;
    TTF_Font* probe = FontFor(kProbe, bold);
    if (!probe) return 0;
    const int skip = TTF_FontLineSkip(probe);
    ratio = skip > 0 ? static_cast<float>(kProbe) / static_cast<float>(skip) : 1.0f;
  }
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(lineHeight) * ratio)));
}

TextCache::Face TextCache::FaceFor(int lineHeight, bool bold) {
  if (!builtIn_[bold ? 1 : 0]) {
    const int pixelSize = FontSizeFor(lineHeight, bold);
    if (TTF_Font* font = pixelSize > 0 ? FontFor(pixelSize, bold) : nullptr)
      return Face{font, lineHeight, pixelSize, bold};
  }
  return Face{nullptr, lineHeight, 0, bold};
}

TextCache::Line TextCache::Get(std::string_view text, int lineHeight, bool bold, int align) {
  if (text.empty() || lineHeight <= 0) return {};
  const Face face = FaceFor(lineHeight, bold);
  // "Go" in bold, centred, at font size 32 has the key "Go", \x1f, "32fb1". Line heights that
  // round to one font size share a picture. The dots are keyed by line height with a 'd', so a
  // picture made with a font is not found again once its weight has fallen back.
  std::string key(text);
  key += '\x1f';
  key += face.ttf ? std::to_string(face.pixelSize) + 'f' : std::to_string(lineHeight) + 'd';
  key += bold ? 'b' : 'r';
  key += static_cast<char>('1' + std::clamp(align, -1, 1));
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUse = frame_;
    return it->second.line;
  }
  SDL_Surface* surface = nullptr;
  if (face.ttf) {
    // The alignment is kept in the font, which texts of other alignments share, so it is set
    // before each rendering.
    TTF_SetFontWrappedAlign(face.ttf, align < 0   ? TTF_WRAPPED_ALIGN_LEFT
                                      : align > 0 ? TTF_WRAPPED_ALIGN_RIGHT
                                                  : TTF_WRAPPED_ALIGN_CENTER);
    const std::string str(text);
    // Wrap length 0 breaks at the text's own line breaks only.
    surface =
        TTF_RenderUTF8_Blended_Wrapped(face.ttf, str.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!surface) {
      Log::Error(std::string("text not rendered: ") + TTF_GetError());
      return {};
    }
  } else {
    surface = RenderBuiltIn(text, lineHeight, bold, align);
    if (!surface) {
      Log::Error(std::string("text picture not made: ") + SDL_GetError());
      return {};
    }
  }
  // The painter stretches and tints pictures in one layout, the art's.
  Line line;
  line.surface = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!line.surface) {
    Log::Error(std::string("text picture not made: ") + SDL_GetError());
    return {};
  }
  line.width = line.surface->w;
  line.height = line.surface->h;
  line.id = nextId_++;
  entries_[std::move(key)] = Entry{line, frame_};
  return line;
}

namespace {

// The built-in face's dot size at a line height: 1/11 of it, but a whole
// number of pixels below 3, where uneven dots would blur the letters, and
// never so large that a descender leaves the line.
float BuiltInDot(int lineHeight) {
  // A line height of 40 gives dots of 3.64 pixels as they are; at 20 the exact 1.82 becomes 2 if
  // the rows still fit. The lower bound of 1 keeps something drawn in the smallest lines.
  const float exact = static_cast<float>(lineHeight) / TextCache::kBuiltInDotsPerLine;
  if (exact >= 3) return exact;
  const int tallest = lineHeight / (bitmap_font::kRows + bitmap_font::kDescent);
  return static_cast<float>(std::max(1, std::min(static_cast<int>(std::lround(exact)), tallest)));
}

// Emboldening of the built-in face: each dot drawn again this many pixels to
// its right.
int BoldShift(bool bold, float dot) {
  // Dots of 6.5 pixels shift by 2, dots of 2 by 1. One-pixel dots stay regular, as the smallest
  // shift would be a whole dot and close gaps in the letters.
  return bold && dot >= 2 ? std::max(1, static_cast<int>(dot / 3)) : 0;
}

}  // namespace

SDL_Surface* TextCache::RenderBuiltIn(std::string_view text, int lineHeight, bool bold,
                                      int align) {
  const float dot = BuiltInDot(lineHeight);
  const int shift = BoldShift(bold, dot);
  std::vector<std::string_view> lines;
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  int width = 1;
  for (std::string_view l : lines) width = std::max(width, bitmap_font::Width(l, dot) + shift);
  Image image;
  image.width = width;
  image.height = static_cast<int>(lines.size()) * lineHeight;
  // Transparent white round the letters, so that filtering leaves no dark edge.
  image.pixels.assign(static_cast<size_t>(image.width) * image.height, PackRgba(255, 255, 255, 0));
  // Capitals in the middle of the line, as the fonts set them, descenders
  // inside it.
  const float room = static_cast<float>(lineHeight);
  const int top = static_cast<int>(std::max(
      0.0f, std::min((room - bitmap_font::kRows * dot) / 2,
                     room - (bitmap_font::kRows + bitmap_font::kDescent) * dot)));
  for (size_t i = 0; i < lines.size(); ++i) {
    const int w = bitmap_font::Width(lines[i], dot) + shift;
    const int x = align < 0 ? 0 : align > 0 ? width - w : (width - w) / 2;
    const int y = static_cast<int>(i) * lineHeight + top;
    for (int s = 0; s <= shift; ++s)
      bitmap_font::Draw(image, x + s, y, lines[i], PackRgba(255, 255, 255, 255), dot);
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  for (int y = 0; y < image.height; ++y)
    std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                image.pixels.data() + static_cast<size_t>(y) * image.width,
                static_cast<size_t>(image.width) * 4);
  return surface;
}

int TextCache::WidthOf(const Face& face, const std::string& line) {
  if (line.empty()) return 0;
  if (!face.ttf) return bitmap_font::Width(line, BuiltInDot(face.lineHeight)) +
                       BoldShift(face.bold, BuiltInDot(face.lineHeight));
  int w = 0, h = 0;
  if (TTF_SizeUTF8(face.ttf, line.c_str(), &w, &h) != 0) return 0;
  return w;
}

int TextCache::LineSkip(const Face& face) {
  return face.ttf ? TTF_FontLineSkip(face.ttf) : face.lineHeight;
}

// Puts as many words on each line as the width allows and keeps the text's own breaks; runs of
// spaces shrink to one. If two words are too wide together, "aa bb\ncc" becomes "aa\nbb\ncc".
// Going byte by byte is right for UTF-8, where neither a space nor a line break occurs inside a
// longer character.
std::string TextCache::BreakLines(const Face& face, std::string_view text, int width) {
  std::string out, line, word;
  auto flushLine = [&] {
    out += line;
    line.clear();
  };
  auto addWord = [&] {
    if (word.empty()) return;
    // A line's first word is taken unmeasured: a word wider than the box is not split, and Fit
    // sees the excess and tries a smaller size.
    if (line.empty()) {
      line = word;
    } else if (std::string longer = line + ' ' + word; WidthOf(face, longer) <= width) {
      line = std::move(longer);
    } else {
      flushLine();
      out += '\n';
      line = word;
    }
    word.clear();
  };
  for (char c : text) {
    if (c == ' ') {
      addWord();
    } else if (c == '\n') {
      addWord();
      flushLine();
      out += '\n';
    } else {
      word += c;
    }
  }
  addWord();
  flushLine();
  return out;
}

// Tries sizes downwards and keeps the first that fits, or else the floor. The reference points
// into fits_, which is emptied when full, so copy what must outlive the next Fit.
const TextCache::Fitted& TextCache::Fit(std::string_view text, int lineHeight, bool bold,
                                        int boxWidth, int boxHeight, bool wrap,
                                        int floorLineHeight) {
  std::string key(text);
  for (int v : {lineHeight, boxWidth, boxHeight, floorLineHeight}) {
    key += '\x1f';
    key += std::to_string(v);
  }
  key += bold ? 'b' : 'r';
  key += wrap ? 'w' : 'n';
  if (auto it = fits_.find(key); it != fits_.end()) return it->second;
  if (fits_.size() >= kMaxFits) fits_.clear();

  Fitted fitted;
  fitted.text.assign(text);
  fitted.lineHeight = lineHeight;
  floorLineHeight = std::clamp(floorLineHeight, 1, std::max(1, lineHeight));
  // Steps are about 4% and at least one pixel: 96, 92, 89, 86. The max below makes the last try
  // the floor itself, which ends the loop.
  for (int size = lineHeight;; size -= std::max(1, size / 24)) {
    size = std::max(size, floorLineHeight);
    const Face face = FaceFor(size, bold);
    Fitted f;
    f.text = wrap ? BreakLines(face, text, boxWidth) : std::string(text);
    f.lineHeight = size;
    f.lines = 1 + static_cast<int>(std::count(f.text.begin(), f.text.end(), '\n'));
    size_t start = 0;
    while (start <= f.text.size()) {
      const size_t end = std::min(f.text.find('\n', start), f.text.size());
      f.width = std::max(f.width, WidthOf(face, f.text.substr(start, end - start)));
      start = end + 1;
    }
    f.height = f.lines * LineSkip(face);
    // With no box height the room shrinks along with the size, so a text of two lines never fits
    // and ends at the floor.
    const int room = boxHeight > 0 ? boxHeight : LineSkip(face);
    f.fits = f.width <= boxWidth && f.height <= room;
    fitted = std::move(f);
    if (fitted.fits || size == floorLineHeight) break;
  }
  return fits_[std::move(key)] = std::move(fitted);
}

// Sweeps on each 30th frame, so an unused picture goes 91 to 120 frames after its last use: one
// last used at frame 10 stays at 90 (80 frames) and is freed at 120 (110 frames).
void TextCache::EndFrame() {
  ++frame_;
  if (frame_ % 30 != 0) return;
  std::erase_if(entries_, [this](auto& kv) {
    if (frame_ - kv.second.lastUse <= kKeepFrames) return false;
    SDL_FreeSurface(kv.second.line.surface);
    return true;
  });
}

}  // namespace gf::sdl
