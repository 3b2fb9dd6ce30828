#include "meta/shop_controller.h"

#include "economy/economy_manager.h"
#include "economy/game_text_updater.h"
#include "engine/numtext.h"
#include "services/adverts.h"
#include "ui/script_controller.h"

void ShopController::InitializeUI() {
  int gems = EconomyManager::instance ? EconomyManager::instance->GetCurrentGems() : 0;
  if (gemsText) gemsText->text = std::to_string(gems);
  for (size_t i = 0; i < itemPricesTxts.size(); ++i) {
    eng::Text* t = itemPricesTxts[i].get();
    if (!t) continue;
    int price = i < itemPrices.size() ? itemPrices[i] : 0;
    t->text = "Rs. " + eng::formatN(price, 2);
  }
}

void ShopController::AddGemsThroughReward(int gemsToAdd) {
  _Ads* ads = _Ads::instance.get();
  if (!ads) return;
  eng::Ref<ShopController> self(this);
  ads->ShowRewardedAd("rewardedVideo", [self, gemsToAdd](bool earned) {
    if (ShopController* shop = self.get(); shop && earned) shop->AddGems(gemsToAdd);
  });
}

void ShopController::AddGems(int gemsToAdd) {
  if (EconomyManager* e = EconomyManager::instance.get()) e->SetTotalGems(gemsToAdd);
  if (ScriptController* sc = ScriptController::instance.get())
    if (GameTextUpdater* t = sc->textUpdater.get()) t->UpdateGameEconomyText();
  InitializeUI();
}
