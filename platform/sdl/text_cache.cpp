#include "platform/sdl/text_cache.h"

#include "platform/sdl/sdl_api.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace gf::sdl {

TextCache::TextCache(FontSource fonts) : fonts_(std::move(fonts)) {
  // TTF_Init counts its callers, so every cache holds one reference.
  if (std::string missing; !OpenLibrary(SdlLibrary::kTtf, &missing)) {
    Log::Error("no text: " + missing);
    return;
  }
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) Log::Error(std::string("SDL_ttf failed to start: ") + TTF_GetError());
}

TextCache::~TextCache() {
  for (auto& [key, e] : entries_) SDL_FreeSurface(e.line.surface);
  for (auto& [key, f] : openFonts_) TTF_CloseFont(f.font);
  if (ttfReady_) TTF_Quit();
}

TTF_Font* TextCache::FontFor(int pixelSize, bool bold) {
  auto key = std::make_pair(pixelSize, bold);
  if (auto it = openFonts_.find(key); it != openFonts_.end()) {
    it->second.lastUse = frame_;
    return it->second.font;
  }
  if (!ttfReady_ || !fonts_) return nullptr;
  if (openFonts_.size() >= kMaxFonts) {
    // A size tween would otherwise open one font per frame it passes.
    auto oldest = std::min_element(openFonts_.begin(), openFonts_.end(), [](auto& a, auto& b) {
      return a.second.lastUse < b.second.lastUse;
    });
    TTF_CloseFont(oldest->second.font);
    openFonts_.erase(oldest);
  }
  const std::string path = fonts_(bold);
  TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
  if (!font) {
    if (!reportedMissingFont_) {
      reportedMissingFont_ = true;
      Log::Error("no font for text (\"" + path + "\"): " + TTF_GetError());
    }
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  openFonts_[key] = Font{font, frame_};
  return font;
}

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

TextCache::Line TextCache::Get(std::string_view text, int lineHeight, bool bold, int align) {
  if (text.empty() || lineHeight <= 0) return {};
  const int pixelSize = FontSizeFor(lineHeight, bold);
  if (pixelSize <= 0) return {};
  std::string key(text);
  key += '\x1f';
  key += std::to_string(pixelSize);
  key += bold ? 'b' : 'r';
  key += static_cast<char>('1' + std::clamp(align, -1, 1));
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUse = frame_;
    return it->second.line;
  }
  TTF_Font* font = FontFor(pixelSize, bold);
  if (!font) return {};
  TTF_SetFontWrappedAlign(font, align < 0   ? TTF_WRAPPED_ALIGN_LEFT
                                : align > 0 ? TTF_WRAPPED_ALIGN_RIGHT
                                            : TTF_WRAPPED_ALIGN_CENTER);
  const std::string str(text);
  // Wrap length 0 breaks at the text's own line breaks only.
  SDL_Surface* surface =
      TTF_RenderUTF8_Blended_Wrapped(font, str.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (!surface) {
    Log::Error(std::string("text not rendered: ") + TTF_GetError());
    return {};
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

int TextCache::WidthOf(TTF_Font* font, const std::string& line) {
  int w = 0, h = 0;
  if (line.empty() || TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return 0;
  return w;
}

std::string TextCache::BreakLines(TTF_Font* font, std::string_view text, int width) {
  std::string out, line, word;
  auto flushLine = [&] {
    out += line;
    line.clear();
  };
  auto addWord = [&] {
    if (word.empty()) return;
    if (line.empty()) {
      line = word;
    } else if (std::string longer = line + ' ' + word; WidthOf(font, longer) <= width) {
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
  for (int size = lineHeight;; size -= std::max(1, size / 24)) {
    size = std::max(size, floorLineHeight);
    TTF_Font* font = FontFor(FontSizeFor(size, bold), bold);
    if (!font) break;  // no font: nothing is drawn anyway
    Fitted f;
    f.text = wrap ? BreakLines(font, text, boxWidth) : std::string(text);
    f.lineHeight = size;
    f.lines = 1 + static_cast<int>(std::count(f.text.begin(), f.text.end(), '\n'));
    size_t start = 0;
    while (start <= f.text.size()) {
      const size_t end = std::min(f.text.find('\n', start), f.text.size());
      f.width = std::max(f.width, WidthOf(font, f.text.substr(start, end - start)));
      start = end + 1;
    }
    f.height = f.lines * TTF_FontLineSkip(font);
    const int room = boxHeight > 0 ? boxHeight : TTF_FontLineSkip(font);
    f.fits = f.width <= boxWidth && f.height <= room;
    fitted = std::move(f);
    if (fitted.fits || size == floorLineHeight) break;
  }
  return fits_[std::move(key)] = std::move(fitted);
}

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
