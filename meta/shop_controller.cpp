/*
 * Sells gems for watched rewarded adverts and keeps the shop's labels current. An earned video
 * raises the item's count in watched_; the last one needed resets the count and goes on to
 * AddGems. Both outcomes end in InitializeUI, which rewrites the labels from the present counts
 * and gem total. The counts live in memory only.
 */
#include "meta/shop_controller.h"

#include "core/strings.h"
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
    // An item needing 3 videos shows the plain total at 0 watched, then 1 of 3 and 2 of 3. Items
    // needing none fall through to the price.
    if (int videos = VideosFor(i); videos > 0) {
      int seen = VideosWatched(static_cast<int>(i));
      t->text = seen > 0 ? tr("shop.watched", fmt::arg("seen", seen), fmt::arg("total", videos))
                         : trn("shop.videos", videos);
      continue;
    }
    int price = i < itemPrices.size() ? itemPrices[i] : 0;
    t->text = tr("shop.price", fmt::arg("price", eng::formatN(price, 2)));
  }
}

int ShopController::VideosFor(size_t item) const { return item < videosToWatch.size() ? videosToWatch[item] : 0; }

int ShopController::VideosWatched(int item) const {
  return item >= 0 && static_cast<size_t>(item) < watched_.size() ? watched_[static_cast<size_t>(item)] : 0;
}

void ShopController::WatchVideoForItem(int item) {
  _Ads* ads = _Ads::instance.get();
  // The negative test must come before the cast, which would turn -1 into a huge index. Priced
  // items stop here without an advert.
  if (!ads || item < 0 || VideosFor(static_cast<size_t>(item)) <= 0) return;
  eng::Ref<ShopController> self(this);
  ads->ShowRewardedAd("rewardedVideo", [self, item](bool earned) {
    ShopController* shop = self.get();
    if (!shop || !earned) return;
    const size_t i = static_cast<size_t>(item);
    // The list grows on demand: a first video for item 2 makes three entries, all starting at 0.
    if (shop->watched_.size() <= i) shop->watched_.resize(i + 1, 0);
    if (++shop->watched_[i] < shop->VideosFor(i)) return shop->InitializeUI();
    // Reset before AddGems, because AddGems redraws the labels and would otherwise show the
    // finished count.
    shop->watched_[i] = 0;
    shop->AddGems(i < shop->rewardToGive.size() ? shop->rewardToGive[i] : 0);
  });
}

// Keeps no count: each earned advert credits the caller's amount at once.
void ShopController::AddGemsThroughReward(int gemsToAdd) {
  _Ads* ads = _Ads::instance.get();
  if (!ads) return;
  eng::Ref<ShopController> self(this);
  ads->ShowRewardedAd("rewardedVideo", [self, gemsToAdd](bool earned) {
    if (ShopController* shop = self.get(); shop && earned) shop->AddGems(gemsToAdd);
  });
}

void ShopController::AddGems(int gemsToAdd) {
  // Credited before the refreshes below, which read the gem total again. SetTotalGems is handed
  // the amount alone; no total is worked out here.
  if (EconomyManager* e = EconomyManager::instance.get()) e->SetTotalGems(gemsToAdd);
  if (ScriptController* sc = ScriptController::instance.get())
    if (GameTextUpdater* t = sc->textUpdater.get()) t->UpdateGameEconomyText();
  InitializeUI();
}
