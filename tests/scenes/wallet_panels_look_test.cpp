// How the wallet's sign-in, password reset and PIN panels lie over the shop,
// through the real scene: each plate covers the shop's panel exactly, the
// title stays clear of the close button, and every control and every line,
// however long the service's text, stays inside the plate's frame.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/rect_transform.h"
#include "engine/render/button.h"
#include "engine/render/input_field.h"
#include "engine/render/text.h"
#include "engine/render/toggle.h"
#include "engine/transform.h"
#include "main_scene_fixture.h"
#include "wallet/login_tallyvo_view.h"
#include "wallet/pin_tallyvo_view.h"

namespace scenes_test {
namespace {

engine::Rect RectOf(const engine::GameObject& o) {
  return o.GetComponent<engine::RectTransform>()->WorldRect();
}
bool Inside(const engine::Rect& in, const engine::Rect& out) {
  return in.x >= out.x && in.y >= out.y && in.x + in.width <= out.x + out.width &&
         in.y + in.height <= out.y + out.height;
}
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
engine::Rect Inset(engine::Rect r, float by) {
  return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by};
}

class WalletPanelsLook : public MainSceneTest {
 protected:
  const scenes::WalletSceneRefs& w() const { return refs().wallet; }
  void OpenStarStore() {
    LoadMain();
    Frames(70);
    Tap(refs().shop.openButton);
    Tap(refs().shop.starsTab);
  }
  /// The plate under a panel's controls: the parent of its close button.
  static engine::GameObject& PlateOf(const engine::Button* close) {
    return close->transform().parent()->gameObject();
  }
  /// Every shown element below `root` with a rectangle, but the close
  /// button (which sits on the plate's corner by design).
  static void Shown(engine::GameObject& root, const engine::GameObject* skip,
                    std::vector<engine::GameObject*>& out) {
    for (engine::Transform* t : root.transform().children()) {
      engine::GameObject& c = t->gameObject();
      if (&c == skip || !c.activeInHierarchy()) continue;
      const bool control = c.GetComponent<engine::Button>() || c.GetComponent<engine::Text>() ||
                           c.GetComponent<engine::InputField>();
      if (control) out.push_back(&c);
      if (!c.GetComponent<engine::Button>()) Shown(c, skip, out);
    }
  }
  /// Every control and label of the plate lies inside its frame; lines of
  /// text are checked where they were painted.
  void ExpectInsideTheFrame(const engine::Button* close, const char* what) {
    SCOPED_TRACE(what);
    engine::GameObject& plate = PlateOf(close);
    const engine::Rect frame = Inset(RectOf(plate), RectOf(plate).width * 0.04f);
    const engine::Rect shop = RectOf(refs().shop.homeButton->transform().parent()->gameObject());
    EXPECT_EQ(RectOf(plate), shop) << "the plate covers the shop's panel exactly";
    services_->renderer().DrawScene(engine_->scenes.activeScene());
    const engine::Vec2 a = ScreenOf({frame.x, frame.y});
    const engine::Vec2 b = ScreenOf({frame.x + frame.width, frame.y + frame.height});
    const engine::Rect screenFrame{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                                   std::abs(b.y - a.y)};
    std::vector<engine::GameObject*> shown;
    Shown(plate, &close->gameObject(), shown);
    ASSERT_FALSE(shown.empty());
    for (engine::GameObject* o : shown) {
      if (o->name() == "Title") {
        EXPECT_FALSE(Overlap(RectOf(*o), RectOf(close->gameObject()))) << "the title under the X";
      }
      const auto* text = o->GetComponent<engine::Text>();
      if (text && !text->text.empty() && o->transform().parent() &&
          !o->transform().parent()->gameObject().GetComponent<engine::Button>()) {
        EXPECT_TRUE(Inside(text->paintedScreenRect(), screenFrame))
            << o->name() << ": " << text->text;
      } else if (!text) {
        EXPECT_TRUE(Inside(RectOf(*o), frame)) << o->name();
      }
    }
  }
};

TEST_F(WalletPanelsLook, SignInResetAndPinStayInsideTheirPlatesWithLongAndShortTexts) {
  OpenStarStore();
  const std::string longText =
      "No internet connection. Check the connection of this device and try again, then sign "
      "in once more; if it goes on, the service may be down for a while.";
  for (const std::string& error : {std::string("Incorrect email or password."), longText}) {
    w().login->VisibleState(true);
    w().login->IncorrectData(error);
    Frames(2);
    ExpectInsideTheFrame(w().closeLogin, "sign-in");

    w().login->ForgotButtonAction();
    w().login->IncorrectForgot(error);
    w().login->SuccessForgot(longText);
    Frames(2);
    ExpectInsideTheFrame(w().closeLogin, "password reset");
    // Back to the form: nothing of the earlier try is left on it.
    Tap(w().closeForgot);
    EXPECT_TRUE(w().loginButton->gameObject().activeInHierarchy());
    EXPECT_EQ(w().loginError->text, "");
    w().login->VisibleState(false);

    w().pin->VisibleState(true);
    Frames(2);
    ExpectInsideTheFrame(w().closePin, "keypad");
    w().pin->SetErrorLabel(error == longText ? longText : "Invalid PIN.", longText);
    Frames(2);
    ExpectInsideTheFrame(w().closePin, "refusal");
    w().pin->VisibleState(false);
  }
}

}  // namespace
}  // namespace scenes_test
