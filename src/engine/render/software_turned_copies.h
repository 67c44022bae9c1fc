#pragma once
// Turned and mirrored copies for the software renderer, drawn into its
// target surface with the same pixels SDL_RenderCopyExF gives there. SDL
// makes, stretches, turns and frees new surfaces on every such copy; here
// the stretched source is kept while it is drawn at the same size and the
// turn is made into memory kept between frames.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/render/drawn_again.h"

namespace engine {

class SoftwareTurnedCopies {
 public:
  explicit SoftwareTurnedCopies(SDL_Renderer* sdl) : sdl_(sdl) {}
  ~SoftwareTurnedCopies();
  SoftwareTurnedCopies(const SoftwareTurnedCopies&) = delete;
  SoftwareTurnedCopies& operator=(const SoftwareTurnedCopies&) = delete;

  /// Draws as SDL_RenderCopyExF(texture, &src, &dst, angle, &center, flip)
  /// would into `target`, the software renderer's own surface, with the
  /// texture's blend mode, tint and alpha. `picture` names the texture's
  /// pixels (equal ids, equal pixels). Returns false, drawing nothing, when
  /// SDL should draw it: a texture not blended or not 32-bit, a plain copy,
  /// or a size not drawn again soon (a size that changes every frame is not
  /// worth keeping).
  bool Draw(SDL_Surface* target, SDL_Texture* texture, uint64_t picture, const SDL_Rect& src,
            const SDL_FRect& dst, double angle, SDL_FPoint center, SDL_RendererFlip flip,
            int64_t frame);

  /// Lets go of sources not drawn for `idleFrames` frames, and of those of
  /// pictures for which `gone(picture)` holds.
  template <typename Gone>
  void Sweep(int64_t frame, int64_t idleFrames, Gone gone) {
    for (auto it = sources_.begin(); it != sources_.end();) {
      if (frame - it->second.lastUsedFrame > idleFrames || gone(it->first.picture)) {
        bytes_ -= static_cast<int64_t>(it->second.pixels.size() * 4);
        it = sources_.erase(it);
      } else {
        ++it;
      }
    }
  }

  /// Bytes held by kept sources.
  int64_t bytes() const { return bytes_; }

 private:
  struct Key {
    uint64_t picture = 0;
    SDL_Rect src{};
    int width = 0, height = 0;
    bool operator==(const Key& o) const {
      return picture == o.picture && src.x == o.src.x && src.y == o.src.y && src.w == o.src.w &&
             src.h == o.src.h && width == o.width && height == o.height;
    }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  /// The picture as SDL prepares it before the turn: the source rectangle
  /// stretched to the drawn size (in the target's order), or the whole
  /// texture as it is when nothing needs stretching or cutting.
  struct Source {
    std::vector<uint32_t> pixels;
    Uint32 format = 0;
    int64_t lastUsedFrame = 0;
  };
  /// A surface over the shared turn memory, for one pixel order and one set
  /// of blit options (changing a surface's options costs SDL an allocation).
  struct Scratch {
    Uint32 format = 0;
    bool tinted = false, faded = false;
    SDL_Surface* surface = nullptr;
  };

  Source* SourceFor(const Key& key, SDL_Texture* texture, Uint32 format, bool stretched,
                    int64_t frame);
  bool ReadBack(SDL_Texture* texture, const SDL_Rect& src, int width, int height, Uint32 format,
                std::vector<uint32_t>& out);
  SDL_Surface* ScratchFor(Uint32 format, bool tinted, bool faded, int width, int height);

  SDL_Renderer* sdl_;
  std::unordered_map<Key, Source, KeyHash> sources_;
  RecentDraws<Key> recent_;
  int64_t bytes_ = 0;
  std::vector<uint32_t> turnMemory_;
  int scratchWidth_ = 0, scratchHeight_ = 0;
  std::vector<Scratch> scratches_;
};

}  // namespace engine
