/*
 * Keeps pixel sheets whose bytes can arrive late, be dropped and be made anew, and a table of
 * sprites by name that draw on them. A sheet's buffer comes from its constructor, from first_,
 * from a worker's job, from a run of bands or from remake_, and pixels() settles which one to use.
 * The size must be learned from first_ before a buffer is dropped, so both releasing methods call
 * Arrive() beforehand. Const methods change the mutable members without a lock, so calls on one
 * sheet must not overlap across threads.
 */
#include "engine/render/sprite.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <unordered_set>

#include "engine/background_work.h"
#include "engine/log.h"

namespace engine {

namespace {
// Atomic, so sheets built on different threads still get different ids.
std::atomic<uint64_t> nextSheetId{1};
}

SpriteSheet::SpriteSheet(int width, int height, std::vector<uint8_t> rgba, PixelMaker remake)
    : width_(width),
      height_(height),
      rgba_(std::move(rgba)),
      remake_(std::move(remake)),
      id_(nextSheetId++) {
  // The member is tested because the parameter has been moved from. The factors are widened before
  // multiplying: 30000 x 30000 x 4 is 3.6 billion, more than a 32-bit int holds.
  if (width <= 0 || height <= 0 ||
      rgba_.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    throw std::invalid_argument("sprite sheet: pixel buffer does not match " +
                                std::to_string(width) + "x" + std::to_string(height));
  }
}

SpriteSheet::SpriteSheet(FirstPixels first, PixelMaker remake, BackgroundWork* work,
                         FirstReady firstReady, SheetBands bands)
    : width_(0),
      height_(0),
      first_(std::move(first)),
      remake_(std::move(remake)),
      work_(work),
      firstReady_(std::move(firstReady)),
      id_(nextSheetId++) {
  // Bands lacking a row maker or a positive size or band height are ignored: sizeKnown_ stays
  // false and width() has to call first_ to learn the size.
  if (bands) {
    width_ = bands.width;
    height_ = bands.height;
    sizeKnown_ = true;
    bands_ = std::move(bands);
  }
}

void SpriteSheet::TakeFirst() const {
  SheetPixels made = first_();
  // Cleared only after the call returned, so a throw leaves first_ set for another try. From here
  // on Arrive() does nothing.
  first_ = nullptr;
  // A size announced by bands may already have been handed out by width() or height(), so the
  // arriving picture must not change it.
  const bool wrongSize = sizeKnown_ && (made.width != width_ || made.height != height_);
  if (made.width <= 0 || made.height <= 0 || wrongSize ||
      made.rgba.size() != static_cast<size_t>(made.width) * static_cast<size_t>(made.height) * 4) {
    Log::Error("A sprite sheet was made with a pixel buffer that does not match {}x{}", made.width,
               made.height);
    // Transparent pixels stand in, so the buffer still fits the size: the announced one, or else a
    // single pixel. PixelCount() can be used only in the first case, as width_ and height_ are
    // still 0 in the other.
    made = sizeKnown_ ? SheetPixels{width_, height_, std::vector<uint8_t>(PixelCount() * 4, 0)}
                      : SheetPixels{1, 1, std::vector<uint8_t>(4, 0)};
  }
  width_ = made.width;
  height_ = made.height;
  rgba_ = std::move(made.rgba);
}

const std::vector<uint8_t>& SpriteSheet::pixels() const {
  Arrive();
  heldIdle_ = false;
  if (rgba_.empty() && remake_) {
    if (ahead_) {
      rgba_ = std::move(ahead_->Take());
      ahead_.reset();
    } else if (rowsMade_ > 0) {
      MakeRows(height_);  // the rows not made ahead yet
    } else {
      rgba_ = remake_();
    }
    if (rgba_.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) {
      Log::Error("A {}x{} sprite sheet was made again with the wrong size", width_, height_);
      // The size is fixed by now and sprites may rely on it, so the buffer is made to fit: a 64x32
      // sheet gets 8192 zero bytes.
      rgba_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    }
  }
  return rgba_;
}

void SpriteSheet::DropPixels() const {
  // Swapping with an empty vector gives the memory back, where clear() would keep the capacity
  // that heldBytes() counts. rowsMade_ has to fall to 0 along with banded_, or the next MakeRows
  // would take blank rows for drawn ones.
  std::vector<uint8_t>().swap(rgba_);
  std::vector<uint8_t>().swap(banded_);
  rowsMade_ = 0;
  bandsAsked_ = false;
}

bool SpriteSheet::ReleasePixels() const {
  if (!remake_) return false;
  // May make the first pixels just to drop them: without this the size would stay unknown.
  Arrive();
  DropPixels();
  ahead_.reset();
  return true;
}

size_t SpriteSheet::ReleaseIdlePixels() const {
  if (!remake_) return 0;
  // First pixels still with a worker, or not made at all, hold nothing here.
  const bool firstWaiting = first_ && firstReady_ && firstReady_();
  if (!firstWaiting && (first_ || (rgba_.empty() && banded_.empty()))) return 0;
  // The first call to find pixels only marks them; the next lets them go, unless pixels() or
  // MakeAgainAhead() cleared the mark in between.
  if (!heldIdle_) {
    heldIdle_ = true;
    return 0;
  }
  Arrive();  // the size stays known
  const size_t bytes = rgba_.capacity() + banded_.capacity();
  DropPixels();
  heldIdle_ = false;
  return bytes;
}

void SpriteSheet::MakeAgainAhead() const {
  // Wanted ahead, pixels held or under way are not idle.
  heldIdle_ = false;
  if (!remake_ || first_ || !rgba_.empty() || ahead_) return;
  // With no core beside the frame's, a worker runs only in the time the
  // frames leave, which back-to-back frames never do: a picture made in
  // bands is then made a band per call instead.
  if (work_ && !(bands_ && !work_->runsBeside())) {
    // A sheet without bands is posted whenever there is a worker, even one that does not run
    // beside the frame.
    ahead_ = work_->Post<std::vector<uint8_t>>(remake_);
  } else if (bands_) {
    // The first call only notes the wish: it comes on the frame the picture
    // is given out of sight (a tile just recycled to the top), which has
    // work of its own. The bands begin on the next call.
    if (rowsMade_ == 0 && !bandsAsked_) {
      bandsAsked_ = true;
      return;
    }
    // With 100 rows and 32 per band, the calls after the first reach rows 32, 64, 96 and 100, so
    // the fifth call completes the picture.
    MakeRows(std::min(height_, rowsMade_ + bands_.rowsPerBand));
  }
}

bool SpriteSheet::madeAheadPending() const {
  if (first_) return firstReady_ && !firstReady_();
  if (!rgba_.empty() || !remake_) return false;
  if (ahead_) return !ahead_->ready();
  // True for a banded sheet with no pixels even before any band was asked for, since taking them
  // would make all the rows at once.
  return static_cast<bool>(bands_);
}

void SpriteSheet::MakeRows(int rowEnd) const {
  // The whole picture's memory is taken at once but filled a band at a
  // time: zeroing it all on the first band would fault in every page of a
  // full-screen tile on one frame.
  banded_.reserve(PixelCount() * 4);
  // Only the added rows are zeroed, so earlier bands survive and the row maker finds its new rows
  // transparent. The buffer's size follows rowEnd, not the full height.
  banded_.resize(static_cast<size_t>(width_) * static_cast<size_t>(rowEnd) * 4, 0);
  bands_.rows(banded_, rowsMade_, rowEnd);
  rowsMade_ = rowEnd;
  if (rowsMade_ < height_) return;
  // Only a complete picture reaches rgba_, so a non-empty rgba_ means that all rows are there.
  rgba_ = std::move(banded_);
  banded_ = {};
  rowsMade_ = 0;
  bandsAsked_ = false;
}

// A scale of zero, below zero or NaN becomes 100, as worldSize() divides by it: 250 pixels at 100
// per unit are 2.5 units wide.
Sprite::Sprite(std::string name, std::shared_ptr<const SpriteSheet> sheet, PixelRect region,
               float pixelsPerUnit, Vec2 pivot, SpriteBorder border)
    : name_(std::move(name)),
      sheet_(std::move(sheet)),
      region_(region),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f),
      pivot_(pivot),
      border_(border) {}

std::shared_ptr<Sprite> Sprite::FromPixels(std::string name, int width, int height,
                                           std::vector<uint8_t> rgba, float pixelsPerUnit,
                                           Vec2 pivot, SpriteBorder border) {
  // Without a remake function this sheet never drops its pixels. A buffer of the wrong size throws
  // here.
  auto sheet = std::make_shared<const SpriteSheet>(width, height, std::move(rgba));
  return std::make_shared<Sprite>(std::move(name), std::move(sheet), PixelRect{0, 0, width, height},
                                  pixelsPerUnit, pivot, border);
}

std::shared_ptr<Sprite> SpriteLibrary::Add(const std::string& name, int width, int height,
                                           std::vector<uint8_t> rgba, float pixelsPerUnit,
                                           Vec2 pivot, SpriteBorder border) {
  auto sprite =
      Sprite::FromPixels(name, width, height, std::move(rgba), pixelsPerUnit, pivot, border);
  // Replaces the library's entry only; holders of an earlier sprite of this name keep it through
  // their own pointer.
  sprites_[name] = sprite;
  return sprite;
}

std::shared_ptr<Sprite> SpriteLibrary::Add(const std::string& name, int width, int height,
                                           std::vector<uint8_t> rgba, PixelMaker remake,
                                           float pixelsPerUnit, SpriteBorder border) {
  auto sheet =
      std::make_shared<const SpriteSheet>(width, height, std::move(rgba), std::move(remake));
  auto sprite = std::make_shared<Sprite>(name, std::move(sheet), PixelRect{0, 0, width, height},
                                         pixelsPerUnit, Vec2{0.5f, 0.5f}, border);
  sprites_[name] = sprite;
  return sprite;
}

std::shared_ptr<Sprite> SpriteLibrary::AddLater(const std::string& name, FirstPixels first,
                                                PixelMaker remake, float pixelsPerUnit,
                                                SpriteBorder border, BackgroundWork* work,
                                                FirstReady firstReady, SheetBands bands) {
  auto sheet = std::make_shared<const SpriteSheet>(std::move(first), std::move(remake), work,
                                                   std::move(firstReady), std::move(bands));
  auto sprite = std::make_shared<Sprite>(name, std::move(sheet), PixelRect{}, pixelsPerUnit,
                                         Vec2{0.5f, 0.5f}, border);
  // Makes region() fill the empty rectangle from the sheet's size when first asked, which calls
  // first_ if no bands gave the size.
  sprite->wholeSheet_ = true;
  sprites_[name] = sprite;
  return sprite;
}

std::shared_ptr<Sprite> SpriteLibrary::AddRegion(const std::string& name,
                                                 const std::string& sourceName, PixelRect region,
                                                 float pixelsPerUnit, Vec2 pivot,
                                                 SpriteBorder border) {
  auto it = sprites_.find(sourceName);
  if (it == sprites_.end()) {
    Log::Error("Sprite region \"{}\": no sprite named \"{}\"", name, sourceName);
    return nullptr;
  }
  // The region is measured against the whole sheet, even if the source sprite is itself a region.
  // On a sheet of unknown size, width() makes the first pixels arrive.
  const SpriteSheet& sheet = it->second->sheet();
  // Touching the edge is allowed: on a sheet 64 wide, x 48 with width 16 passes and x 49 does not.
  if (region.x < 0 || region.y < 0 || region.width <= 0 || region.height <= 0 ||
      region.x + region.width > sheet.width() || region.y + region.height > sheet.height()) {
    Log::Error("Sprite region \"{}\" lies outside its {}x{} sheet", name, sheet.width(),
               sheet.height());
    return nullptr;
  }
  auto sprite = std::make_shared<Sprite>(name, it->second->sharedSheet(), region, pixelsPerUnit,
                                         pivot, border);
  sprites_[name] = sprite;
  return sprite;
}

void SpriteLibrary::Add(std::shared_ptr<Sprite> sprite) {
  if (sprite) sprites_[sprite->name()] = std::move(sprite);
}

std::shared_ptr<Sprite> SpriteLibrary::Get(const std::string& name) const {
  // Uses find, since operator[] would insert a null sprite for a missing name and Contains() would
  // then report it.
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return it->second;
  Log::Error("Sprite \"{}\" not found", name);
  return nullptr;
}

size_t SpriteLibrary::ReleaseIdlePixels() {
  // Sprites of regions share their sheet: each sheet is asked once.
  std::unordered_set<uint64_t> seen;
  size_t bytes = 0;
  for (const auto& [name, sprite] : sprites_) {
    // Asking a shared sheet twice in one pass would mark its pixels idle and drop them at once,
    // with no interval between.
    if (seen.insert(sprite->sheet_->id()).second) bytes += sprite->sheet_->ReleaseIdlePixels();
  }
  return bytes;
}

size_t SpriteLibrary::HeldPixelBytes() const {
  std::unordered_set<uint64_t> seen;
  size_t bytes = 0;
  for (const auto& [name, sprite] : sprites_) {
    // heldBytes() only reads capacities, so counting does not make a late sheet's pixels arrive.
    if (seen.insert(sprite->sheet_->id()).second) bytes += sprite->sheet_->heldBytes();
  }
  return bytes;
}

}  // namespace engine
