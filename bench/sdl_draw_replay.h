/*
 * The wrappers defined here look up the next definition of their own name with dlsym, note the
 * call in gDrawRecording while it is recording, and hand the arguments on unchanged.
 * ReplayDrawCalls walks a recording in order through pointers found the same way, so a replay
 * enters no wrapper and adds nothing to the list. A user sets recording, draws, resets it and then
 * replays, calling Clear() before an unrelated recording. Renderers and textures are kept as bare
 * pointers and must still exist at replay.
 */
#pragma once
// The floor of drawing: records the SDL drawing calls the game makes during a
// frame and plays them again through SDL alone, so a benchmark can time the
// same frame drawn by the bare library. The drawing functions below stand in
// for SDL's own for the whole program (include this header from exactly one
// source file); while nothing records they only pass the call on.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/render/software_draw_observer.h"

namespace bench {

// One recorded call, flat so that a frame is a plain vector: kind decides which fields count, and
// the rest keep their defaults. A new kind needs a wrapper that fills it and a case in
// ReplayDrawCalls.
struct DrawCall {
  enum Kind {
    kClear,
    kFillRect,
    kCopy,
    kCopyEx,
    kGeometry,
    kClip,
    kDrawColor,
    kDrawBlend,
    kTextureColor,
    kTextureAlpha,
    kTextureBlend
  };
  Kind kind;
  // Null for the three texture settings, which name no renderer.
  SDL_Renderer* renderer;
  SDL_Texture* texture = nullptr;
  // Tell a null rectangle from a zero one: SDL takes null as the whole texture or target, so
  // replay must pass null again.
  bool hasSrc = false, hasDst = false;
  SDL_Rect src{};
  SDL_FRect dst{};
  double angle = 0;
  SDL_FPoint center{};
  int flip = 0;
  Uint8 r = 0, g = 0, b = 0, a = 0;
  int mode = 0;
  // A run within DrawRecording::vertices, kept as an index because the vector may move its storage
  // as it grows.
  int firstVertex = 0, vertexCount = 0;
};

/// The calls of the frames recorded so far.
struct DrawRecording {
  bool recording = false;
  std::vector<DrawCall> calls;
  std::vector<SDL_Vertex> vertices;
  // Empties both lists together, since geometry calls index into vertices; recording stays as it
  // was.
  void Clear() {
    calls.clear();
    vertices.clear();
  }
};
inline DrawRecording gDrawRecording;

// Finds the definition of name that comes after this program's own in the library search order. A
// plain lookup by name could return the wrapper here, which would then call itself without end. A
// missing function aborts, as there is nothing to pass the call to.
template <typename F>
F Real(const char* name) {
  void* f = dlsym(RTLD_NEXT, name);
  if (!f) {
    std::fprintf(stderr, "bench: no %s in SDL\n", name);
    std::abort();
  }
  return reinterpret_cast<F>(f);
}

// Declares real inside a wrapper. As a function-local static it is looked up on the first call
// only, and decltype takes its type from SDL's own declaration.
#define BENCH_REAL(name) static const auto real = bench::Real<decltype(&::name)>(#name)

/// A copy's call with its source and destination rectangles, when given.
inline DrawCall CopyCall(DrawCall::Kind kind, SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src,
                         const SDL_FRect* dst) {
  DrawCall c{kind, r, t};
  c.hasSrc = src != nullptr;
  if (src) c.src = *src;
  c.hasDst = dst != nullptr;
  if (dst) c.dst = *dst;
  return c;
}

inline void RecordCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst) {
  if (gDrawRecording.recording)
    gDrawRecording.calls.push_back(CopyCall(DrawCall::kCopy, r, t, src, dst));
}

}  // namespace bench

extern "C" {

// Recording comes before the real call and the result is not kept, so a call that SDL rejects is
// recorded too. The same holds for the other wrappers.
int SDL_RenderClear(SDL_Renderer* r) {
  BENCH_REAL(SDL_RenderClear);
  if (bench::gDrawRecording.recording) {
    bench::gDrawRecording.calls.push_back({bench::DrawCall::kClear, r});
  }
  return real(r);
}

int SDL_RenderFillRectF(SDL_Renderer* r, const SDL_FRect* rect) {
  BENCH_REAL(SDL_RenderFillRectF);
  if (bench::gDrawRecording.recording) {
    bench::DrawCall c{bench::DrawCall::kFillRect, r};
    c.hasDst = rect != nullptr;
    if (rect) c.dst = *rect;
    bench::gDrawRecording.calls.push_back(c);
  }
  return real(r, rect);
}

int SDL_RenderCopyF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst) {
  BENCH_REAL(SDL_RenderCopyF);
  bench::RecordCopy(r, t, src, dst);
  return real(r, t, src, dst);
}

}  // extern "C"

namespace bench {
inline void RecordCopyEx(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst,
                         double angle, const SDL_FPoint* center, SDL_RendererFlip flip) {
  if (!gDrawRecording.recording) return;
  DrawCall c = CopyCall(DrawCall::kCopyEx, r, t, src, dst);
  c.angle = angle;
  if (center) c.center = *center;
  c.flip = flip;
  gDrawRecording.calls.push_back(c);
}

// Copies the vertices, since the caller's array need not outlive the call. With 6 vertices already
// stored, a call with 3 gets firstVertex 6 and vertexCount 3, and replay reads entries 6 to 8.
inline void RecordGeometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* vertices, int count) {
  if (!gDrawRecording.recording) return;
  DrawCall c{DrawCall::kGeometry, r, t};
  // Taken before the insert, while size() is still the index of the first new vertex.
  c.firstVertex = static_cast<int>(gDrawRecording.vertices.size());
  c.vertexCount = count;
  gDrawRecording.vertices.insert(gDrawRecording.vertices.end(), vertices, vertices + count);
  gDrawRecording.calls.push_back(c);
}

// Blended shapes, plain copies and turned copies the game draws into the software
// renderer's surface itself are recorded as the SDL calls they stand for.
inline const bool kSoftwareDrawsRecorded = [] {
  // This callback brings no texture, so its calls are recorded with a null one, which SDL draws in
  // vertex colours alone.
  engine::gSoftwareDrawObserver.triangles = [](SDL_Renderer* r, const SDL_Vertex* v, int count) {
    RecordGeometry(r, nullptr, v, count);
  };
  engine::gSoftwareDrawObserver.copy = &RecordCopy;
  engine::gSoftwareDrawObserver.turnedCopy = &RecordCopyEx;
  return true;
}();
}  // namespace bench

extern "C" {

int SDL_RenderCopyExF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src, const SDL_FRect* dst,
                      const double angle, const SDL_FPoint* center, const SDL_RendererFlip flip) {
  BENCH_REAL(SDL_RenderCopyExF);
  bench::RecordCopyEx(r, t, src, dst, angle, center, flip);
  return real(r, t, src, dst, angle, center, flip);
}

int SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* vertices, int count,
                       const int* indices, int indexCount) {
  BENCH_REAL(SDL_RenderGeometry);
  // An indexed call is drawn but not recorded: DrawCall has no room for indices, and replay passes
  // none.
  if (!indices) bench::RecordGeometry(r, t, vertices, count);
  return real(r, t, vertices, count, indices, indexCount);
}

// A null rectangle turns clipping off; it is recorded with hasSrc false, so replay turns it off at
// the same point.
int SDL_RenderSetClipRect(SDL_Renderer* r, const SDL_Rect* rect) {
  BENCH_REAL(SDL_RenderSetClipRect);
  if (bench::gDrawRecording.recording) {
    bench::DrawCall c{bench::DrawCall::kClip, r};
    c.hasSrc = rect != nullptr;
    if (rect) c.src = *rect;
    bench::gDrawRecording.calls.push_back(c);
  }
  return real(r, rect);
}

// Draw state is recorded in line with the drawing, so a replayed fill or clear meets the colour it
// had. State set before recording began is not in the list.
int SDL_SetRenderDrawColor(SDL_Renderer* r, Uint8 red, Uint8 green, Uint8 blue, Uint8 alpha) {
  BENCH_REAL(SDL_SetRenderDrawColor);
  if (bench::gDrawRecording.recording) {
    bench::DrawCall c{bench::DrawCall::kDrawColor, r};
    c.r = red;
    c.g = green;
    c.b = blue;
    c.a = alpha;
    bench::gDrawRecording.calls.push_back(c);
  }
  return real(r, red, green, blue, alpha);
}

int SDL_SetRenderDrawBlendMode(SDL_Renderer* r, SDL_BlendMode mode) {
  BENCH_REAL(SDL_SetRenderDrawBlendMode);
  if (bench::gDrawRecording.recording) {
    bench::DrawCall c{bench::DrawCall::kDrawBlend, r};
    c.mode = mode;
    bench::gDrawRecording.calls.push_back(c);
  }
  return real(r, mode);
}

int SDL_SetTextureColorMod(SDL_Texture* t, Uint8 red, Uint8 green, Uint8 blue) {
  BENCH_REAL(SDL_SetTextureColorMod);
  if (bench::gDrawRecording.recording) {
    bench::DrawCall c{bench::DrawCall::kTextureColor, nullptr, t};
    c.r = red;
    c.g = green;
    c.b = blue;
    bench::gDrawRecording.calls.push_back(c);
  }
  return real(t, red, green, blue);
}

int SDL_SetTextureAlphaMod(SDL_Texture* t, Uint8 alpha) {
  BENCH_REAL(SDL_SetTextureAlphaMod);
  if (bench::gDrawRecording.recording) {
    bench::DrawCall c{bench::DrawCall::kTextureAlpha, nullptr, t};
    c.a = alpha;
    bench::gDrawRecording.calls.push_back(c);
  }
  return real(t, alpha);
}

int SDL_SetTextureBlendMode(SDL_Texture* t, SDL_BlendMode mode) {
  BENCH_REAL(SDL_SetTextureBlendMode);
  if (bench::gDrawRecording.recording) {
    bench::DrawCall c{bench::DrawCall::kTextureBlend, nullptr, t};
    c.mode = mode;
    bench::gDrawRecording.calls.push_back(c);
  }
  return real(t, mode);
}

}  // extern "C"

namespace bench {

/// Plays the recorded calls again through SDL's own functions and waits for
/// the renderer to finish them.
inline void ReplayDrawCalls(const DrawRecording& rec) {
  static const auto clear = Real<decltype(&::SDL_RenderClear)>("SDL_RenderClear");
  static const auto fill = Real<decltype(&::SDL_RenderFillRectF)>("SDL_RenderFillRectF");
  static const auto copy = Real<decltype(&::SDL_RenderCopyF)>("SDL_RenderCopyF");
  static const auto copyEx = Real<decltype(&::SDL_RenderCopyExF)>("SDL_RenderCopyExF");
  static const auto geometry = Real<decltype(&::SDL_RenderGeometry)>("SDL_RenderGeometry");
  static const auto clip = Real<decltype(&::SDL_RenderSetClipRect)>("SDL_RenderSetClipRect");
  static const auto color = Real<decltype(&::SDL_SetRenderDrawColor)>("SDL_SetRenderDrawColor");
  static const auto blend =
      Real<decltype(&::SDL_SetRenderDrawBlendMode)>("SDL_SetRenderDrawBlendMode");
  static const auto texColor = Real<decltype(&::SDL_SetTextureColorMod)>("SDL_SetTextureColorMod");
  static const auto texAlpha = Real<decltype(&::SDL_SetTextureAlphaMod)>("SDL_SetTextureAlphaMod");
  static const auto texBlend =
      Real<decltype(&::SDL_SetTextureBlendMode)>("SDL_SetTextureBlendMode");
  SDL_Renderer* last = nullptr;
  for (const DrawCall& c : rec.calls) {
    if (c.renderer) last = c.renderer;
    switch (c.kind) {
      case DrawCall::kClear:
        clear(c.renderer);
        break;
      case DrawCall::kFillRect:
        fill(c.renderer, c.hasDst ? &c.dst : nullptr);
        break;
      case DrawCall::kCopy:
        copy(c.renderer, c.texture, c.hasSrc ? &c.src : nullptr, c.hasDst ? &c.dst : nullptr);
        break;
      case DrawCall::kCopyEx:
        copyEx(c.renderer, c.texture, c.hasSrc ? &c.src : nullptr, c.hasDst ? &c.dst : nullptr,
               c.angle, &c.center, static_cast<SDL_RendererFlip>(c.flip));
        break;
      case DrawCall::kGeometry:
        geometry(c.renderer, c.texture, rec.vertices.data() + c.firstVertex, c.vertexCount, nullptr,
                 0);
        break;
      case DrawCall::kClip:
        clip(c.renderer, c.hasSrc ? &c.src : nullptr);
        break;
      case DrawCall::kDrawColor:
        color(c.renderer, c.r, c.g, c.b, c.a);
        break;
      case DrawCall::kDrawBlend:
        blend(c.renderer, static_cast<SDL_BlendMode>(c.mode));
        break;
      case DrawCall::kTextureColor:
        texColor(c.texture, c.r, c.g, c.b);
        break;
      case DrawCall::kTextureAlpha:
        texAlpha(c.texture, c.a);
        break;
      case DrawCall::kTextureBlend:
        texBlend(c.texture, static_cast<SDL_BlendMode>(c.mode));
        break;
    }
  }
  // SDL may queue drawing commands, so without the flush the work could fall outside the timed
  // replay. Only the renderer named last is flushed; a recording that is empty or holds texture
  // settings alone flushes nothing.
  if (last) SDL_RenderFlush(last);
}

}  // namespace bench
