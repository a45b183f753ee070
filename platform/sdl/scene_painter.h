#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/camera.h"
#include "platform/draw_list.h"
#include "platform/image.h"
#include "platform/media_sources.h"
#include "platform/sdl/damage_rects.h"
#include "platform/sdl/paint_bands.h"
#include "platform/sdl/paint_rects.h"
#include "platform/sdl/text_cache.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
union pixman_image;

namespace gf::sdl {

// The one drawing routine of the game: turns a draw list seen through a
// camera into pixels on an SDL renderer. The window and the off-screen
// render both paint through it, so a screenshot shows what the player sees.
//
// SDL's software renderer is slow at everything but a straight copy: a
// scaled, tinted or turned copy makes and converts scratch pictures of its
// own on every call. So each picture and line of text is converted once to
// the size, tint, mirroring and quarter turn it is drawn at, and every frame
// copies those 1:1; an opaque one is copied without blending. Only turns
// that are not quarter turns still go through SDL's rotation. Converted
// copies belong to the renderer the painter was made for and are dropped a
// while after they were last drawn, or sooner when they pass CacheBytes().
//
// The painter's pieces live in files of their own: the converted copies
// and their upkeep (scene_painter_cache.cpp), what changed and the steady
// layer (damage_rects.*, scene_painter.cpp), the pixels themselves
// (scene_painter_raster.cpp over blend.*, in bands on a few threads for
// large frames: paint_bands.*).
class ScenePainter {
 public:
  // With `target`, `renderer` is a software renderer drawing into that
  // ARGB8888 surface, and the painter blends straight copies into it itself:
  // SDL 2.26's own blitters take 3–7 ns a pixel for a blended or modulated
  // copy. SDL still draws the turns.
  ScenePainter(SDL_Renderer* renderer, PictureSource pictures, FontSource fonts,
               SDL_Surface* target = nullptr);
  ~ScenePainter();
  ScenePainter(const ScenePainter&) = delete;
  ScenePainter& operator=(const ScenePainter&) = delete;

  // Clears to the camera's background and draws the list back to front into
  // the renderer's current target, which is camera.pixelWidth by
  // camera.pixelHeight logical pixels. Sorts the list in place.
  void Paint(DrawList& list, const Camera& camera);

  // The same picture as Paint, into a target that still holds what the last
  // PaintChanges drew there: compares the list with the last one and paints
  // again only the rectangles where the two differ (in target pixels, empty
  // when nothing changed). After Invalidate, or when the camera's size or
  // background changed, the whole target is painted.
  const std::vector<PixelRect>& PaintChanges(DrawList& list, const Camera& camera);
  void Invalidate();

  // Converted pictures held, and their pixels' bytes.
  int textureCount() const { return static_cast<int>(converted_.size()); }
  size_t cachedBytes() const { return cachedBytes_; }
  // What the converted copies may hold: kCacheBytes, or more for a large
  // target, where the pictures of one screen are larger by the area (at
  // 4K the backdrop alone is 10 MB); a screen whose copies do not fit
  // would convert some of them again every few frames.
  static constexpr size_t kCacheBytes = size_t{32} << 20;
  size_t CacheBytes() const;

 private:
  struct Source {
    SDL_Surface* surface = nullptr;  // RGBA32
    uint64_t id = 0;
  };
  struct Picture {
    SDL_Surface* surface = nullptr;  // borrows the image's pixels
    const Image* image = nullptr;
    uint64_t id = 0;
  };
  struct Key {
    uint64_t source = 0;
    int w = 0, h = 0;   // drawn size before the quarter turn
    uint32_t tint = 0;  // alpha and colour, ARGB
    uint8_t turn = 0;   // quarter turns clockwise on screen
    uint8_t flip = 0;
    // Colours multiplied by alpha, for pixman's blend (copies into a surface
    // that are not turned freely); straight otherwise.
    bool premultiplied = false;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Converted {
    SDL_Texture* texture = nullptr;  // made on first use when there are pixels
    SDL_Surface* pixels = nullptr;   // ARGB8888, kept when painting into a surface
    uint32_t* buffer = nullptr;      // its pixels, the painter's own
    pixman_image* image = nullptr;   // the same pixels, premultiplied, for pixman
    uint64_t id = 0;
    int w = 0, h = 0;
    bool opaque = false;
    size_t bytes = 0;
    uint64_t lastUse = 0;
    int framesUsed = 0;
    bool recurs = false;  // let go once before and asked for again
  };
  // One copy as it will reach the target.
  struct Op {
    uint64_t id = 0;  // the converted picture's
    Converted* conv = nullptr;
    PixelRect dst{};     // where the copy goes (before a free turn)
    PixelRect bounds{};  // what it may touch, within the target
    double angle = 0;    // SDL's, clockwise; only turns that are not quarter turns
    float centreX = 0, centreY = 0;
    // Left to SDL's modulation when they change from frame to frame (a fade,
    // a colour on the move); baked into the copy otherwise.
    uint8_t alpha = 255;
    uint32_t tint = 0xFFFFFF;
    bool blend = true;
    bool operator==(const Op& o) const {
      return id == o.id && dst == o.dst && angle == o.angle && centreX == o.centreX &&
             centreY == o.centreY && alpha == o.alpha && tint == o.tint;
    }
  };

  const Picture* FindPicture(const std::string& name);
  Converted* Convert(const Source& source, const Key& key);
  // One conversion, shared out in bands of its rows on the band threads
  // when it is large (a backdrop at 4K is 5.6 M pixels): the picture
  // stretched (StretchRows), then turned, mirrored, tinted and laid out.
  struct Conversion {
    SDL_Surface* source = nullptr;  // RGBA32
    Key key;
    SDL_Surface* out = nullptr;  // ARGB8888
    int bands = 1;
    // A copy turned sideways reads columns: the whole picture is stretched
    // into stretched_ first.
    const uint32_t* stretched = nullptr;
    std::vector<uint8_t> opaque;  // per band
  };
  void ConvertRows(int y0, int y1, std::vector<uint32_t>& chunk, uint8_t& opaque);
  static void ConvertBand(void* painter, int band);
  static void StretchBand(void* painter, int band);
  Conversion conversion_;
  std::vector<uint32_t> stretched_;
  std::vector<std::vector<uint32_t>> chunks_;  // per band: rows stretched for it
  std::vector<uint32_t*> retired_;  // large converted copies' buffers, freed one a frame
  SDL_Texture* TextureOf(Converted& c);
  void Release(const Converted& c);
  void FreePixels(Converted& c);
  void BuildOps(DrawList& list, const Camera& camera, std::vector<Op>& ops);
  void AddPicture(const DrawItem& item, const Camera& camera, std::vector<Op>& ops);
  void AddText(const DrawItem& item, const Camera& camera, std::vector<Op>& ops);
  // dst in target pixels as SDL takes it, (cx, cy) the pivot within it.
  void AddOp(const Source& source, float x, float y, float w, float h, float cx, float cy,
             float rotation, uint8_t flip, const Color& color, std::vector<Op>& ops);
  // `turned` holds a row of a turned copy before it is blended.
  void Draw(const Op& op, const PixelRect& clip, std::vector<uint32_t>& turned);
  void DrawTurned(const Op& op, const PixelRect& clip, std::vector<uint32_t>& turned);
  void Fill(const PixelRect& r, const Color& c);
  void EndFrame();

  // A piece of a changed rectangle and what paints it: from the steady
  // layer, the background or an opaque copy that covers it (`first`), then
  // the copies jobOps_[opsBegin, opsEnd).
  struct Job {
    PixelRect rect;
    enum class Start : uint8_t { Covered, Base, Background } start = Start::Background;
    uint32_t opsBegin = 0, opsEnd = 0;
  };
  void PaintDamage(const Camera& camera);
  void PaintJob(const Job& job, const PixelRect& clip, std::vector<uint32_t>& turned);
  static void PaintBand(void* painter, int band);

  SDL_Renderer* renderer_;
  SDL_Surface* direct_ = nullptr;
  PictureSource pictures_;
  std::unordered_map<std::string, Picture> pictureByName_;
  std::unordered_map<Key, Converted, KeyHash> converted_;
  // By a key without its tint: the frame a tint (or alpha) not held yet was
  // last asked for. One asked for again soon after is a colour on the move
  // or a fade, and is drawn from the untinted copy through SDL's modulation
  // instead of being converted every frame.
  std::unordered_map<Key, uint64_t, KeyHash> lastNewTint_;
  // The frame a converted copy was let go for not being drawn. One asked
  // for again soon after is a frame of an animation that comes round
  // again, not a size a tween passed, and is kept as long as any.
  std::unordered_map<Key, uint64_t, KeyHash> letGo_;
  size_t cachedBytes_ = 0;
  uint64_t frame_ = 1;
  uint64_t nextId_ = 1;
  std::unique_ptr<TextCache> text_;
  int targetW_ = 0, targetH_ = 0;

  // What the last PaintChanges left in its target.
  std::vector<Op> ops_, shownOps_;
  bool shownValid_ = false;
  int shownW_ = 0, shownH_ = 0;
  Color shownBackground_;
  DamageRects damage_;
  std::vector<Job> jobs_;
  std::vector<uint32_t> jobOps_;
  Color background_;
  // Rows [bandRows_[b], bandRows_[b + 1]) are band b's; turned_[b] its scratch row.
  PaintBands bands_;
  std::vector<int> bandRows_;
  std::vector<int64_t> rowPixels_;
  std::vector<std::vector<uint32_t>> turned_;
  // The copies at the back of the list that have stayed the same for a
  // while (backdrop, board), painted once into base_: a changed rectangle
  // then starts from a straight copy of it rather than from every layer.
  SDL_Texture* base_ = nullptr;
  SDL_Surface* baseSurface_ = nullptr;  // the same, when painting into a surface
  uint32_t* baseBuffer_ = nullptr;      // its pixels
  // pixman's view of the target and of the steady layer's surface.
  pixman_image* targetImage_ = nullptr;
  pixman_image* baseImage_ = nullptr;
  pixman_image* DirectImage() const;
  int baseW_ = 0, baseH_ = 0;
  std::vector<Op> baseOps_;
  // The steady layer is painted in bands too: its first copies (baseCount_)
  // over the background, baseBands_ bands of rows.
  size_t baseCount_ = 0;
  int baseBands_ = 1;
  static void BaseBand(void* painter, int band);
  size_t steadyPrefix_ = 0;  // the least of the common prefixes since steadyFrames_ began
  int steadyFrames_ = 0;
  void UpdateBase(size_t common, const Camera& camera);
};

}  // namespace gf::sdl
