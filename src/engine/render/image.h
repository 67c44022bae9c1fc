#pragma once
// A canvas image: a sprite (or a plain colour when it has none) stretched to
// its RectTransform, as a simple picture, a nine-slice panel or a bar filled
// horizontally to `fillAmount`.
#include <memory>

#include "engine/render/draw_context.h"
#include "engine/render/graphic.h"
#include "engine/render/sprite.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { kSimple, kSliced, kFilled };
  enum class FillOrigin { kLeft, kRight };

  std::shared_ptr<Sprite> sprite;
  Type type = Type::kSimple;
  /// Simple images: keep the sprite's aspect, centred in the rectangle.
  bool preserveAspect = false;
  /// Filled images: the drawn fraction of the width, 0 to 1.
  float fillAmount = 1;
  FillOrigin fillOrigin = FillOrigin::kLeft;

  void Draw(DrawContext& context) override;
  /// Where the image paints every pixel opaque on the screen: a simple,
  /// unturned picture of opaque art, or a plain fill, at full alpha; false
  /// for every other image.
  bool OpaqueScreenRect(DrawContext& context, DrawContext::ScreenRect& out);
};

}  // namespace engine
