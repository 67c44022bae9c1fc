// The shop frame opened from home: two tabs (characters and the star store),
// the paging list of the five characters with its arrows and page dots, the
// Buy/Select button under it, and the home button.
#include <array>

#include "engine/game_object.h"
#include "engine/rect_transform.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/render/scroll_view.h"
#include "engine/render/text.h"
#include "engine/render/toggle.h"
#include "engine/scene.h"
#include "game/main_controller.h"
#include "scenes/main/main_build.h"
#include "scenes/main/shop_looks.h"
#include "screens/shop_frame.h"
#include "screens/snap_scroll_rect.h"
#include "screens/toggle_group_controller.h"

namespace scenes::main_scene {

using engine::GameObject;
using engine::TextAnchor;
using engine::Vec2;

namespace {

// The index is the character's type and picks its picture, character/0 to character/4, so a name
// must keep its picture's place. The length sets the number of pages and dots and the content's
// width; the rocket's icon list keeps its own count of 5.
constexpr std::array<const char*, 5> kCharacterNames = {"CAT", "FROG", "PANDA", "ROBOT", "ALIEN"};
// The view and a page share this size, so one page fills the view at rest. The arrows and dots
// stand at fixed numbers and do not follow a change here.
constexpr Vec2 kPageSize{700, 560};
/// The snap takes about a third of a second: visible, never in the way.
constexpr int kSnapSpeed = 120;

/// A tab: the plate that lights up while it is on, and its caption.
engine::Toggle* Tab(Build& b, GameObject* parent, const char* name, const char* caption, Vec2 pos) {
  GameObject* o = b.ui.Element(parent, name, pos, {400, 110});
  b.ui.Picture(o, "ui/tab/off");
  // The lit plate has the size of the off plate and covers it; the caption is created after both
  // so that it stays on top.
  engine::Image* lit = b.ui.PictureElement(o, "On", "ui/tab/on", {0, 0}, {400, 110});
  b.ui.Label(o, "Caption", {0, 4}, {400, 110}, caption, 50);
  auto* toggle = o->AddComponent<engine::Toggle>();
  toggle->graphic = lit;
  return toggle;
}

/// One page: the character's shadow while it is locked, its picture
/// ("Image", shown once owned) and its name.
void CharacterPage(Build& b, GameObject* content, int type) {
  // Measured from the content's centre: type 0 lands at -1400, type 2 at 0 and type 4 at 1400. The
  // factor 2 is half of the four steps between five pages, so another number of characters needs
  // another factor.
  const float x = -kPageSize.x * 2 + kPageSize.x * static_cast<float>(type);
  GameObject* page = b.ui.Element(content, "Character" + std::to_string(type), {x, 0}, kPageSize);
  const std::string sprite = "character/" + std::to_string(type);
  engine::Image* shadow = b.ui.PictureElement(page, "Shadow", sprite, {0, 40}, {400, 400});
  shadow->color = engine::Color::Hex(0x161a3a, 0.85f);
  b.ui.PictureElement(page, "Lock", "ui/icon/lock", {0, 40}, {150, 150});
  b.ui.PictureElement(page, "Image", sprite, {0, 40}, {400, 400});
  b.ui.Label(page, "Name", {0, -230}, {600, 90}, kCharacterNames[static_cast<size_t>(type)], 60,
             TextAnchor::kMiddleCenter, ui::kTextGold);
}

SnapScrollRect* CharacterList(Build& b, GameObject* parent, ShopSceneRefs& refs) {
  GameObject* view = b.ui.Element(parent, "Characters", {0, 70}, kPageSize);
  // An invisible plate takes the drags.
  view->AddComponent<engine::Image>()->color = engine::Color::Hex(0x000000, 0.0f);
  auto* scroll = view->AddComponent<engine::ScrollView>();
  scroll->vertical = false;
  const float pages = static_cast<float>(kCharacterNames.size());
  // The content's left edge starts on the view's left edge (position 0).
  GameObject* content = b.ui.Element(view, "Content", {kPageSize.x * (pages - 1) / 2, 0},
                                     {kPageSize.x * pages, kPageSize.y});
  scroll->content = content->GetComponent<engine::RectTransform>();
  for (int type = 0; type < static_cast<int>(kCharacterNames.size()); ++type) {
    CharacterPage(b, content, type);
  }
  auto* snap = view->AddComponent<SnapScrollRect>();
  snap->speed = kSnapSpeed;
  snap->scaleItem.enabled = true;
  snap->scaleItem.scaleNormal = 0.8f;
  snap->scaleItem.scaleTo = 1.0f;
  snap->scaleItem.time = 0.25f;

  GameObject* dots = b.ui.Element(parent, "PageDots", {0, -245}, {400, 40});
  for (int k = 0; k < static_cast<int>(kCharacterNames.size()); ++k) {
    const Vec2 at{-120.0f + 60.0f * static_cast<float>(k), 0};
    b.ui.Plate(dots, "Dot", engine::Color::Hex(0xffffff, 0.35f), at, {26, 26});
    snap->indicators.push_back(
        &b.ui.Plate(dots, "Current", engine::Color::Hex(ui::kTextGold), at, {34, 34})
             ->gameObject());
  }
  refs.previousPage = b.ui.IconButton(parent, "Previous", "blue", "back", {-380, 70}, 120);
  ui::OnClick(refs.previousPage, snap, [snap] { snap->PreviousPage(); });
  refs.nextPage = b.ui.IconButton(parent, "Next", "blue", "next", {380, 70}, 120);
  ui::OnClick(refs.nextPage, snap, [snap] { snap->NextPage(); });
  return snap;
}

}  // namespace

void BuildShopFrame(Build& b) {
  ShopSceneRefs& refs = b.refs.shop;
  GameObject* panel = nullptr;
  GameObject* frame = FramePanel(b, "ShopFrame", "SHOP", &panel);
  // Beside the title and inside the panel's frame.
  StarGroup(b, panel, "Star", {282, 540})->transform().SetLocalScale({0.85f, 0.85f});

  refs.charactersTab = Tab(b, panel, "CharactersTab", "CHARACTERS", {-205, 400});
  refs.starsTab = Tab(b, panel, "StarsTab", "GET STARS", {205, 400});
  refs.starsTab->SetIsOnWithoutNotify(false);

  refs.charactersPanel = b.ui.Element(panel, "CharactersPanel", {0, 0}, {900, 1400});
  refs.starsPanel = b.ui.Element(panel, "StarsPanel", {0, 0}, {900, 1400});
  refs.pages = CharacterList(b, refs.charactersPanel, refs);

  GameObject* buy = b.ui.Element(refs.charactersPanel, "Buy", {0, -370}, {440, 150});
  b.ui.Picture(buy, "ui/button/orange");
  refs.buyButton = buy->AddComponent<engine::Button>();
  // The caption is set at 30 and 36; drawn at twice that on this canvas.
  GameObject* caption = b.ui.Element(buy, "Caption", {30, 6}, {150, 60});
  caption->transform().SetLocalScale({2, 2});
  refs.buyText = caption->AddComponent<engine::Text>();
  refs.buyText->alignment = TextAnchor::kMiddleCenter;
  refs.buyText->bold = true;
  refs.buyText->raycastTarget = false;
  engine::Image* star = b.ui.PictureElement(buy, "Star", "star", {-110, 4}, {90, 90});
  // SELECT and SELECTED have no price star: they stand in the middle.
  auto* centring = buy->AddComponent<CaptionBesideIcon>();
  centring->icon = &star->gameObject();
  centring->caption = caption->GetComponent<engine::RectTransform>();
  centring->besideIcon = {30, 6};
  centring->alone = {0, 6};

  auto* shop = frame->AddComponent<ShopFrame>();
  shop->snapScrollRect = refs.pages;
  shop->scrollRect = refs.pages->gameObject().GetComponent<engine::ScrollView>();
  shop->button = refs.buyButton;
  shop->selectSprite = b.Sprite("ui/button/green");
  shop->buySprite = b.Sprite("ui/button/orange");
  shop->rubyIcon = star;
  shop->buttonText = refs.buyText;
  shop->player = b.refs.player;
  shop->controller = b.mc;
  ui::OnClick(refs.buyButton, shop, [shop] { shop->SelectTypeClick(); });
  refs.frame = shop;

  auto* tabs = frame->AddComponent<ToggleGroupController>();
  tabs->toggle = refs.charactersTab;
  tabs->toggleStars = refs.starsTab;
  tabs->character = refs.charactersPanel;
  tabs->stars = refs.starsPanel;
  refs.starsPanel->SetActive(false);
  BuildStarStore(b, refs.starsPanel);

  refs.homeButton = b.ui.IconButton(panel, "Home", "orange", "home", {0, -560}, 170);
  ui::OnClick(refs.homeButton, b.mc, [mc = b.mc] { mc->HomeBtnClick(false); });
  b.mc->shopFrame = frame;
  frame->SetActive(false);
}

}  // namespace scenes::main_scene
