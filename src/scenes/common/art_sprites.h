#pragma once
// Fills a sprite library with the game's generated art, keeping the
// catalogue's names ("tile/3", "ui/button/green", ...).
namespace engine {
class BackgroundWork;
class SpriteLibrary;
}  // namespace engine

namespace scenes {

/// Adds every generated picture, none of them drawn yet: each is made when
/// it is first needed, or ahead on `work`'s threads (null: none ahead). Art
/// that a session may never show (fireworks, results, continue offers, level
/// badges, shop characters, menu panels) is only ever made when first needed. One picture pixel
/// covers the catalogue's canvas units, so sprites draw at their intended size.
void AddGeneratedSprites(engine::SpriteLibrary& library, engine::BackgroundWork* work);

}  // namespace scenes
