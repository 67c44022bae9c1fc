#pragma once
// Sprites: rectangles of RGBA pixels (straight alpha) with a pivot and a scale
// from pixels to world units. Several sprites may share one pixel sheet, each
// naming its own region of it. A renderer uploads a sheet when it is first
// drawn; a sheet that knows how to make its pixels again then drops its CPU
// copy, so each picture is held once, and makes it again only when a texture
// must be made anew.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math.h"

namespace engine {

class BackgroundWork;
template <typename T>
class BackgroundJob;

/// Makes a sheet's pixels again: the same bytes on every call.
using PixelMaker = std::function<std::vector<uint8_t>()>;

/// A sheet's size and RGBA8 pixels, as a picture is first made.
struct SheetPixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};
/// Hands over a sheet's first pixels (made ahead, or made on the call).
using FirstPixels = std::function<SheetPixels()>;
/// Whether first pixels made ahead are there to be taken without waiting.
using FirstReady = std::function<bool()>;

/// Draws rows [rowBegin, rowEnd) of a picture into `rgba`, which holds its
/// top rows down to rowEnd: those above rowBegin as earlier calls drew them,
/// the rest transparent. Made band by band down to the last row, the picture
/// has the bytes its PixelMaker makes.
using RowMaker = std::function<void(std::vector<uint8_t>& rgba, int rowBegin, int rowEnd)>;
/// A picture whose size is known before it is made and that can be made a
/// band of rows at a time, a band per frame while it waits out of sight.
struct SheetBands {
  int width = 0;
  int height = 0;
  int rowsPerBand = 0;
  RowMaker rows;
  explicit operator bool() const { return rows && width > 0 && height > 0 && rowsPerBand > 0; }
};

/// A block of RGBA8 pixels, rows top to bottom, straight (not premultiplied)
/// alpha. Immutable once made, so a texture made from it never goes stale.
class SpriteSheet {
 public:
  SpriteSheet(int width, int height, std::vector<uint8_t> rgba, PixelMaker remake = {});
  /// A sheet whose size and pixels come from `first` when they are first
  /// asked for. With `work`, pixels dropped after upload can be made again
  /// ahead on its workers (MakeAgainAhead). `firstReady` tells when first
  /// pixels made ahead have come (ReleaseIdlePixels lets them go too).
  /// With `bands`, the size is known without making anything, and without
  /// `work` the pixels are made ahead a band of rows at a time; `first` may
  /// then be empty (the pixels are made like pixels made again).
  SpriteSheet(FirstPixels first, PixelMaker remake, BackgroundWork* work = nullptr,
              FirstReady firstReady = {}, SheetBands bands = {});
  int width() const {
    if (!sizeKnown_) Arrive();
    return width_;
  }
  int height() const {
    if (!sizeKnown_) Arrive();
    return height_;
  }
  /// The pixels, made again first if they were dropped.
  const std::vector<uint8_t>& pixels() const;
  /// Drops the CPU copy of the pixels when they can be made again; returns
  /// whether it did.
  bool ReleasePixels() const;
  bool canRemake() const { return static_cast<bool>(remake_); }
  /// When the pixels are not there (dropped, or not made yet in a sheet
  /// made in bands), makes them ahead so that the frame that next needs
  /// them only takes them: on a background worker, or without one a band of
  /// rows per call for a sheet made in bands (from the second call on: the
  /// first is often a busy frame). Does nothing otherwise, or when they are
  /// there or on their way; pixels held stay held (ReleaseIdlePixels counts
  /// them as asked for).
  void MakeAgainAhead() const;
  /// Rows made ahead so far of pixels made in bands (0 when none are under way).
  int rowsMadeAhead() const { return rowsMade_; }
  /// Whether pixels being made ahead are still on their way: with a worker,
  /// or a band at a time (for a sheet made in bands that is not all made).
  /// Taking the pixels now would wait for them or make the rest at once.
  bool madeAheadPending() const;
  /// Called at intervals: pixels that can be made again and have waited
  /// since the previous call without being asked for (made ahead for a
  /// screen that has not come, or measured and never drawn) are let go.
  /// Returns the bytes let go.
  size_t ReleaseIdlePixels() const;
  /// Bytes of pixels held on the CPU (not counting any still with a worker),
  /// those being made in bands among them.
  size_t heldBytes() const { return rgba_.capacity() + banded_.capacity(); }
  /// Unique for the life of the process; textures are cached by it.
  uint64_t id() const { return id_; }

 private:
  /// Takes the first pixels when they have not come yet.
  void Arrive() const {
    if (first_) TakeFirst();
  }
  void TakeFirst() const;
  /// Draws rows of the pixels being made in bands, up to `rowEnd`; when the
  /// last row is drawn they become the sheet's pixels.
  void MakeRows(int rowEnd) const;
  size_t PixelCount() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_); }
  void DropPixels() const;

  mutable int width_;
  mutable int height_;
  bool sizeKnown_ = false;
  mutable std::vector<uint8_t> rgba_;
  SheetBands bands_;
  /// Pixels under way in bands: rows [0, rowsMade_) drawn and held.
  mutable std::vector<uint8_t> banded_;
  mutable int rowsMade_ = 0;
  /// Bands were asked for once: the next call makes the first.
  mutable bool bandsAsked_ = false;
  mutable FirstPixels first_;
  PixelMaker remake_;
  BackgroundWork* work_ = nullptr;
  FirstReady firstReady_;
  /// Set by ReleaseIdlePixels on finding pixels held, cleared when they are
  /// asked for: set twice in a row, they are let go.
  mutable bool heldIdle_ = false;
  /// Pixels being made again ahead, taken by the next pixels().
  mutable std::shared_ptr<BackgroundJob<std::vector<uint8_t>>> ahead_;
  uint64_t id_;
};

/// Pixel borders of a nine-slice sprite: corners keep their size, edges and
/// centre stretch.
struct SpriteBorder {
  int left = 0, bottom = 0, right = 0, top = 0;
  bool empty() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

/// Pixel rectangle inside a sheet, top-left origin as the pixels are stored.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};

class Sprite {
 public:
  Sprite(std::string name, std::shared_ptr<const SpriteSheet> sheet, PixelRect region,
         float pixelsPerUnit = 100.0f, Vec2 pivot = {0.5f, 0.5f}, SpriteBorder border = {});

  /// A sprite owning a fresh sheet made from `rgba` (width × height × 4 bytes).
  static std::shared_ptr<Sprite> FromPixels(std::string name, int width, int height,
                                            std::vector<uint8_t> rgba, float pixelsPerUnit = 100.0f,
                                            Vec2 pivot = {0.5f, 0.5f}, SpriteBorder border = {});

  const std::string& name() const { return name_; }
  const SpriteSheet& sheet() const { return *sheet_; }
  const std::shared_ptr<const SpriteSheet>& sharedSheet() const { return sheet_; }
  const PixelRect& region() const {
    if (wholeSheet_ && region_.width == 0) region_ = {0, 0, sheet_->width(), sheet_->height()};
    return region_;
  }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  /// Fractions of the region, (0, 0) bottom-left.
  Vec2 pivot() const { return pivot_; }
  const SpriteBorder& border() const { return border_; }
  /// Size in world units.
  Vec2 worldSize() const {
    return {region().width / pixelsPerUnit_, region().height / pixelsPerUnit_};
  }

 private:
  friend class SpriteLibrary;
  std::string name_;
  std::shared_ptr<const SpriteSheet> sheet_;
  // A sprite of a whole sheet learns its size when the sheet's pixels come.
  mutable PixelRect region_;
  bool wholeSheet_ = false;
  float pixelsPerUnit_;
  Vec2 pivot_;
  SpriteBorder border_;
};

/// Named sprites of a game, built from pixel buffers (procedural art or
/// decoded files) and looked up by the scene builders.
class SpriteLibrary {
 public:
  /// Adds (or replaces) a sprite made from `rgba`; returns it.
  std::shared_ptr<Sprite> Add(const std::string& name, int width, int height,
                              std::vector<uint8_t> rgba, float pixelsPerUnit = 100.0f,
                              Vec2 pivot = {0.5f, 0.5f}, SpriteBorder border = {});
  /// Adds a sprite whose pixels `remake` can make again (so its sheet may
  /// drop them once uploaded).
  std::shared_ptr<Sprite> Add(const std::string& name, int width, int height,
                              std::vector<uint8_t> rgba, PixelMaker remake, float pixelsPerUnit,
                              SpriteBorder border);
  /// Adds a sprite of a whole sheet whose pixels `first` hands over when
  /// they are first needed (drawn, measured); `remake` makes them again.
  /// With `work`, dropped pixels can be made again ahead there. With
  /// `bands`, see SpriteSheet.
  std::shared_ptr<Sprite> AddLater(const std::string& name, FirstPixels first, PixelMaker remake,
                                   float pixelsPerUnit, SpriteBorder border,
                                   BackgroundWork* work = nullptr, FirstReady firstReady = {},
                                   SheetBands bands = {});
  /// Lets go of the pixels of every sheet that has held them idle since the
  /// previous call (SpriteSheet::ReleaseIdlePixels); returns the bytes.
  size_t ReleaseIdlePixels();
  /// Bytes of sheet pixels held on the CPU.
  size_t HeldPixelBytes() const;
  /// Adds a sprite for a region of the sheet of an existing sprite. Returns
  /// nullptr (and logs) when the source is unknown or the region leaves it.
  std::shared_ptr<Sprite> AddRegion(const std::string& name, const std::string& sourceName,
                                    PixelRect region, float pixelsPerUnit = 100.0f,
                                    Vec2 pivot = {0.5f, 0.5f}, SpriteBorder border = {});
  void Add(std::shared_ptr<Sprite> sprite);
  /// The sprite of that name, or nullptr (the miss is logged).
  std::shared_ptr<Sprite> Get(const std::string& name) const;
  bool Contains(const std::string& name) const { return sprites_.count(name) != 0; }
  int size() const { return static_cast<int>(sprites_.size()); }

 private:
  std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites_;
};

}  // namespace engine
