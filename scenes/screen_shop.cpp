// The shop screen.
#include <functional>
#include <string>

#include "economy/game_text_updater.h"
#include "engine/sprite.h"
#include "engine/ui.h"
#include "meta/decorations.h"
#include "meta/shop_controller.h"
#include "scenes/art.h"
#include "scenes/layout.h"
#include "scenes/palette.h"
#include "scenes/screen_builders.h"
#include "scenes/screen_kit.h"
#include "scenes/ui_kit.h"
#include "ui/ui_manager.h"

namespace scenes {

using eng::GameObject;
using eng::Vec2;

void buildShop(GameObject* canvas, UiManager* ui, GameTextUpdater* texts) {
  GameObject* p = overlayPanel(canvas, "shopPanel");
  ui->shopPanel = p;
  stackPanel(ui, p, [] {
    if (UiManager* u = UiManager::instance.get()) u->ToggleShopPanel(false);
  });
  p->setActive(false);
  auto* shop = p->addComponent<ShopController>();
  Vec2 size = layout::kShopDialog;
  GameObject* d = closableDialog(p, size, 420, "shop.title", layout::kDialogTitleFont, palette::kText, [] {
    if (UiManager* u = UiManager::instance.get()) u->ToggleShopPanel(false);
  });
  GameObject* have = kit::uiObject(d, "Balance", {0, 300}, {360, 100});
  kit::image(have, art::panel({360, 100}, 50, palette::kCounter, palette::kCounter, palette::kPanelEdge));
  GameObject* gemIcon = kit::uiObject(have, "Icon", {-120, 2}, {86, 86});
  kit::image(gemIcon, art::gem(86))->raycastTarget = false;
  gemIcon->addComponent<RotateSample>();
  shop->gemsText = kit::text(kit::uiObject(have, "Text", {40, 0}, {240, 100}), "0", 56, palette::kText, 5);
  texts->gemsTextFromShop = shop->gemsText;

  // Longer watches give more gems a video, so every item is worth a look.
  struct Item {
    int gems, videos;
  };
  const Item items[] = {{50, 1}, {150, 2}, {300, 3}};
  for (int i = 0; i < 3; ++i) {
    float y = 130 - i * 200.f;
    GameObject* row = kit::uiObject(d, "Item" + std::to_string(i), {0, y}, {720, 170});
    kit::image(row, art::panel({720, 170}, 50, palette::kCounter, palette::kCounter, palette::kPanelEdge));
    kit::image(kit::uiObject(row, "Gem", {-280, 0}, {110, 110}), art::gem(110))->raycastTarget = false;
    kit::text(kit::uiObject(row, "Amount", {-120, 22}, {220, 80}), "+" + std::to_string(items[i].gems), 60,
              palette::kGem, 5, eng::TextAlign::Left);
    eng::Text* price = kit::text(kit::uiObject(row, "Price", {-120, -38}, {260, 60}), "", 36, palette::kTextSoft, 0,
                                 eng::TextAlign::Left);
    shop->itemPrices.push_back(0);
    shop->itemPricesTxts.push_back(price);
    shop->rewardToGive.push_back(items[i].gems);
    shop->videosToWatch.push_back(items[i].videos);
    eng::Ref<ShopController> ref(shop);
    eng::Button* b = kit::iconButton(row, "WatchButton", {230, 0}, 130, art::videoIcon(130), palette::kButtonGreen,
                                     palette::kButtonGreenBottom, palette::kButtonGreenLip, [ref, i] {
                                       if (ref) ref->WatchVideoForItem(i);
                                     });
    b->gameObject().rect.sizeDelta = {200, layout::kTouchMin};
    b->gameObject().getComponent<eng::Image>()->sprite =
        art::button({200, layout::kTouchMin}, palette::kButtonGreen, palette::kButtonGreenBottom, palette::kButtonGreenLip);
  }
  kit::label(kit::uiObject(d, "Note", {0, -440}, {760, 60}), "shop.note", 40,
            palette::kTextSoft, 0);
}

}  // namespace scenes
