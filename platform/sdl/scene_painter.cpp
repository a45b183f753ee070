#include "platform/sdl/scene_painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace gf::sdl {
namespace {

Uint8 Byte(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// World point to the renderer's pixels: SDL counts rows from the top, the
// camera from the bottom.
SDL_FPoint ToPixels(const Camera& camera, Vec3 world) {
  const Vec2 p = camera.WorldToScreenPoint(world);
  return {p.x, static_cast<float>(camera.pixelHeight) - p.y};
}

// Whether a rectangle turned about `centre` (a point of its own) by
// `degrees` can reach the target at all. SDL's software renderer does much of
// a copy's work before it clips: parked panels and pools far off screen would
// otherwise cost as much as what is shown.
bool Visible(const SDL_FRect& r, const SDL_FPoint& centre, float degrees, const Camera& camera) {
  float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
  if (degrees != 0) {
    // Any turn stays within the circle round the pivot through the farthest corner.
    const float cx = r.x + centre.x, cy = r.y + centre.y;
    const float dx = std::max(centre.x, r.w - centre.x), dy = std::max(centre.y, r.h - centre.y);
    const float reach = std::sqrt(dx * dx + dy * dy);
    x0 = cx - reach;
    x1 = cx + reach;
    y0 = cy - reach;
    y1 = cy + reach;
  }
  return x1 > 0 && y1 > 0 && x0 < static_cast<float>(camera.pixelWidth) &&
         y0 < static_cast<float>(camera.pixelHeight);
}

}  // namespace

ScenePainter::ScenePainter(SDL_Renderer* renderer, PictureSource pictures, FontSource fonts)
    : renderer_(renderer),
      pictures_(std::move(pictures)),
      text_(std::make_unique<TextCache>(renderer, std::move(fonts))) {}

ScenePainter::~ScenePainter() {
  for (auto& [name, p] : textures_) SDL_DestroyTexture(p.texture);
}

const ScenePainter::Picture* ScenePainter::Find(const std::string& name) {
  if (auto it = textures_.find(name); it != textures_.end())
    return it->second.texture ? &it->second : nullptr;
  // Remembered even when missing, so a bad name is reported once, not per frame.
  Picture& p = textures_[name];
  p.image = pictures_ ? pictures_(name) : nullptr;
  if (!p.image || p.image->Empty()) {
    Log::Error("<color=red>no picture \"" + name + "\"</color>");
    return nullptr;
  }
  p.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                p.image->width, p.image->height);
  if (!p.texture) {
    Log::Error("texture for \"" + name + "\" not made: " + SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(p.texture, nullptr, p.image->pixels.data(), p.image->width * 4);
  SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
  return &p;
}

void ScenePainter::Paint(DrawList& list, const Camera& camera) {
  // Letterbox bars stay black; the camera's background fills the screen.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const Color& bg = camera.background;
  SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
  SDL_RenderFillRect(renderer_, nullptr);

  list.SortBackToFront();
  for (const DrawItem& item : list.items()) {
    if (item.color.a <= 0) continue;
    if (item.kind == DrawItem::Kind::Text)
      DrawText(item, camera);
    else
      DrawPicture(item, camera);
  }
  text_->EndFrame();
}

void ScenePainter::DrawPicture(const DrawItem& item, const Camera& camera) {
  const Picture* p = Find(item.picture);
  if (!p) return;
  const float ppu = camera.pixelsPerUnit();
  const float w = std::fabs(item.size.x) * ppu, h = std::fabs(item.size.y) * ppu;
  if (w < 0.01f || h < 0.01f) return;
  // The picture's pivot sits on the item's position and is what it turns about.
  const float px = p->image->pivotX * w, py = (1 - p->image->pivotY) * h;
  const SDL_FPoint at = ToPixels(camera, item.position);
  const SDL_FRect dst{at.x - px, at.y - py, w, h};
  const SDL_FPoint centre{px, py};
  if (!Visible(dst, centre, item.rotation, camera)) return;
  int flip = SDL_FLIP_NONE;
  if (item.size.x < 0) flip |= SDL_FLIP_HORIZONTAL;
  if (item.size.y < 0) flip |= SDL_FLIP_VERTICAL;
  SDL_SetTextureColorMod(p->texture, Byte(item.color.r), Byte(item.color.g), Byte(item.color.b));
  SDL_SetTextureAlphaMod(p->texture, Byte(item.color.a));
  // SDL's software renderer sends every turned or flipped copy through
  // scratch surfaces of its own; most items are neither.
  if (item.rotation == 0 && flip == SDL_FLIP_NONE) {
    SDL_RenderCopyF(renderer_, p->texture, nullptr, &dst);
    return;
  }
  // SDL turns clockwise on a y-down screen; our angles run counter-clockwise.
  SDL_RenderCopyExF(renderer_, p->texture, nullptr, &dst, -item.rotation, &centre,
                    static_cast<SDL_RendererFlip>(flip));
}

void ScenePainter::DrawText(const DrawItem& item, const Camera& camera) {
  const float ppu = camera.pixelsPerUnit();
  const float lineHeight = std::fabs(item.size.y);
  if (lineHeight * ppu < 1) return;
  // Letters are set at the size they reach the display, not the logical
  // size, so text stays sharp in a large or high-DPI window.
  float scaleX = 1, scaleY = 1;
  SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
  const float density = std::clamp(scaleY, 1.0f, 4.0f);
  const int size = std::min(static_cast<int>(std::lround(lineHeight * ppu * density)), 1024);
  const TextCache::Line line = text_->Get(item.text, size, item.bold, item.align);
  if (!line.texture) return;
  // A text scaled more in x than in y is stretched, not set in another font.
  const float stretch = std::fabs(item.size.x) / lineHeight;
  const float w = static_cast<float>(line.width) * stretch / density,
              h = static_cast<float>(line.height) / density;
  const float anchor = item.align < 0 ? 0.0f : item.align > 0 ? 1.0f : 0.5f;
  const SDL_FPoint at = ToPixels(camera, item.position);
  const SDL_FRect dst{at.x - anchor * w, at.y - h * 0.5f, w, h};
  const SDL_FPoint centre{anchor * w, h * 0.5f};
  if (!Visible(dst, centre, item.rotation, camera)) return;
  SDL_SetTextureColorMod(line.texture, Byte(item.color.r), Byte(item.color.g), Byte(item.color.b));
  SDL_SetTextureAlphaMod(line.texture, Byte(item.color.a));
  if (item.rotation == 0) {
    SDL_RenderCopyF(renderer_, line.texture, nullptr, &dst);
    return;
  }
  SDL_RenderCopyExF(renderer_, line.texture, nullptr, &dst, -item.rotation, &centre, SDL_FLIP_NONE);
}

}  // namespace gf::sdl
