#pragma once
// Small helpers for laying out canvas elements in scene code: an element at a
// place and size, pictures from the sprite library, labels and buttons in the
// game's style.
#include <functional>
#include <string>

#include "engine/color.h"
#include "engine/math.h"
#include "engine/render/text.h"

namespace engine {
class Behaviour;
class Button;
class GameObject;
class Image;
class RectTransform;
class Scene;
class SpriteLibrary;
}  // namespace engine

namespace scenes::ui {

/// The game's palette for interface text.
inline constexpr uint32_t kTextLight = 0xffffff;
inline constexpr uint32_t kTextGold = 0xffd34d;
inline constexpr uint32_t kTextDark = 0x2a2f5a;

struct Builder {
  engine::Scene& scene;
  engine::SpriteLibrary& sprites;

  /// An element centred on its parent's centre, at `pos` with `size`.
  engine::GameObject* Element(engine::GameObject* parent, const std::string& name, engine::Vec2 pos,
                              engine::Vec2 size) const;
  /// An element hung from `anchor` (fractions of the parent) with its pivot
  /// at the same fractions, offset by `pos`.
  engine::GameObject* Anchored(engine::GameObject* parent, const std::string& name,
                               engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size) const;
  /// An element filling its parent.
  engine::GameObject* Fill(engine::GameObject* parent, const std::string& name) const;
  /// A 1080 x 1920 box standing on the bottom edge of the screen-filling
  /// `parent`, inside the safe area: what is laid out in it from its centre
  /// (animated by its anchored position, say) keeps to the bottom on a
  /// taller screen, and at 9:16 lies exactly where it would in `parent`.
  engine::GameObject* BottomBox(engine::GameObject* parent, const std::string& name) const;

  /// A picture on `object`; sliced when the sprite has borders. A missing
  /// sprite leaves a plain `fallback` rectangle (the miss is logged).
  engine::Image* Picture(engine::GameObject* object, const std::string& sprite,
                         engine::Color fallback = engine::Color::Hex(0x808080)) const;
  /// A picture element that ignores the pointer.
  engine::Image* PictureElement(engine::GameObject* parent, const std::string& name,
                                const std::string& sprite, engine::Vec2 pos,
                                engine::Vec2 size) const;
  /// A plain colour plate.
  engine::Image* Plate(engine::GameObject* parent, const std::string& name, engine::Color color,
                       engine::Vec2 pos, engine::Vec2 size) const;

  /// A bold label that ignores the pointer.
  engine::Text* Label(engine::GameObject* parent, const std::string& name, engine::Vec2 pos,
                      engine::Vec2 size, const std::string& text, float fontSize,
                      engine::TextAnchor alignment = engine::TextAnchor::kMiddleCenter,
                      uint32_t rgb = kTextLight) const;

  /// A wide button: a coloured plate ("ui/button/<colour>") with a caption.
  engine::Button* TextButton(engine::GameObject* parent, const std::string& name,
                             const std::string& colour, engine::Vec2 pos, engine::Vec2 size,
                             const std::string& caption, float fontSize = 60) const;
  /// A round button ("ui/button/round/<colour>") with a white glyph
  /// ("ui/icon/<icon>").
  engine::Button* IconButton(engine::GameObject* parent, const std::string& name,
                             const std::string& colour, const std::string& icon, engine::Vec2 pos,
                             float diameter = 170) const;
};

/// Hangs an element laid out from its parent's centre from the parent's
/// bottom (or top) edge instead, at the same place on a 9:16 screen
/// (`parentHeight` is the parent's height there), inside the safe area: on a
/// taller screen it keeps to that edge.
void KeepToBottom(engine::GameObject* element, float parentHeight = 1920);
void KeepToTop(engine::GameObject* element, float parentHeight = 1920);

/// Calls `action` on every click of `button` while `owner`, the behaviour the
/// action calls into, lives: the subscription ends with it.
void OnClick(engine::Button* button, engine::Behaviour* owner, std::function<void()> action);
/// Calls `action` on every click of `button`, for as long as the button
/// lives: only for an action that calls into nothing but the button's own
/// object tree.
void OnClick(engine::Button* button, std::function<void()> action);

}  // namespace scenes::ui
