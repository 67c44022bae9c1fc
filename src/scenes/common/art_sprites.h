#pragma once
// Fills a sprite library with the game's generated art, keeping the
// catalogue's names ("tile/3", "ui/button/green", ...).
namespace engine {
class SpriteLibrary;
}

namespace scenes {

/// Adds every generated picture. One picture pixel covers the catalogue's
/// canvas units, so sprites draw at their intended size.
void AddGeneratedSprites(engine::SpriteLibrary& library);

}  // namespace scenes
