#pragma once
// A paging list on a scroll view: it snaps to one page after every drag. A
// quick swipe (0.15 s or less) moves on in the swipe's direction; a slower drag
// settles on the nearest page. Pages are the children of the view's content,
// and each page has a normalized scroll position (its "point"). A menu, it
// runs on real time: it snaps and scales as well while the game is paused.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/pointer_events.h"
#include "screens/scale_item.h"

namespace engine {
class GameObject;
class ScrollView;
class Text;
}  // namespace engine

class SnapScrollRect : public engine::Behaviour,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
 public:
  /// Drags up to this long count as a quick swipe.
  static constexpr float kFastSwipeSeconds = 0.15f;
  /// A quick swipe picks its page this long after the finger lifts.
  static constexpr float kFastSwipePickDelay = 0.1f;
  /// Snapping stops this close to the target.
  static constexpr float kSnapTolerance = 0.001f;

  int screens = 0;
  std::vector<float> points;
  /// Snap speed factor (the fraction per second is elasticity x speed).
  int speed = 10;
  float stepSize = 0;
  engine::ScrollView* scroll = nullptr;
  bool lerp = false;
  float target = 0;
  int index = 0;
  /// One per page, shown on the current page; may be empty.
  std::vector<engine::GameObject*> indicators;
  engine::Text* tabName = nullptr;
  std::string tabNamePrefix;
  ScaleItem scaleItem;
  /// With the new page, on every page change.
  engine::Event<int> onPageChanged;
  /// Unscaled time at which the current drag began.
  float beginDragTimer = 0;
  int direction = 1;

  void Awake() override;
  void Update() override;

  /// Jumps to page `i` with no snapping.
  void SetPage(int i);
  /// Snaps to page `i` (clamped to the pages there are).
  void MoveToPage(int i);
  void NextPage();
  void PreviousPage();
  void InitPoints(int n);
  /// The page a quick swipe in `direction` picks from position `f`.
  int FastSwipePage(float f) const;
  /// The page whose point is nearest to `f` (the first one on a tie).
  int NearestPage(float f) const;

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

 private:
  float Position() const;
  void SetPosition(float value);
  bool Horizontal() const;
  void ChangePage(int i, bool animate);
  void UpdateIndicators();
  void UpdateScales(bool animate);
  std::vector<engine::GameObject*> Pages() const;

  /// Tells a quick swipe's delayed pick that a newer drag took over.
  int dragSerial_ = 0;
};
