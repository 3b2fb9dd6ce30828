#include "scenes/storage_notice.h"

#include "core/strings.h"
#include "scenes/art.h"
#include "scenes/palette.h"
#include "scenes/ui_kit.h"

namespace {
constexpr eng::Vec2 kBannerPos{0, 700};
constexpr eng::Vec2 kBannerSize{980, 170};
constexpr float kBannerFont = 42;
constexpr int kAboveEverything = 1000;  // sorting order: over every screen and panel
}  // namespace

void StorageNotice::Update() {
  const double now = world().time();
  const std::string why = problem ? problem() : std::string();
  if (!why.empty() && retry && now >= nextRetry_) {
    nextRetry_ = now + kRetryEvery;
    retry();
  }
  const std::string still = problem ? problem() : std::string();
  if (!still.empty() && !failing_) {
    failing_ = true;
    hideAt_ = now + kShownFor;
    if (text) text->text = tr("storage.failed", fmt::arg("reason", still));
    if (banner) banner->setActive(true);
  }
  if (still.empty()) failing_ = false;
  if (banner && banner->activeSelf() && (now >= hideAt_ || still.empty())) banner->setActive(false);
  // the next try and the line's end come on time, also while nothing else moves
  if (!still.empty() && retry) world().wantFrameIn(nextRetry_ - now);
  if (banner && banner->activeSelf()) world().wantFrameIn(hideAt_ - now);
}

namespace scenes {

void addStorageNotice(eng::World& w, std::function<std::string()> problem, std::function<void()> retry) {
  eng::GameObject* root = w.create("StorageNotice");
  root->layer = eng::kUiLayer;
  w.dontDestroyOnLoad(root);
  root->addComponent<eng::Canvas>()->sortingOrder = kAboveEverything;
  auto* notice = root->addComponent<StorageNotice>();
  notice->problem = std::move(problem);
  notice->retry = std::move(retry);
  eng::GameObject* banner = kit::uiObject(root, "Banner", kBannerPos, kBannerSize);
  kit::image(banner, art::panel(kBannerSize, 28, palette::kPanel, palette::kPanelBottom, palette::kPanelEdge))
      ->raycastTarget = false;
  eng::GameObject* line = kit::uiFill(banner, "Text");
  line->rect.sizeDelta = {-48, -24};
  eng::Text* text = kit::text(line, "", kBannerFont, palette::kText, 4);
  text->raycastTarget = false;
  notice->banner = banner;
  notice->text = text;
  banner->setActive(false);
}

}  // namespace scenes
