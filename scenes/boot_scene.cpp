// The boot scene: the scene loader, the adverts root, and the template of the
// persistent tree (managers, the UI canvas with its screens, the praise pop-up).
#include <string>

#include "board/color_container.h"
#include "chain/pop_up_controller.h"
#include "core/game_manager.h"
#include "core/keys.h"
#include "core/language.h"
#include "core/strings.h"
#include "economy/audio_manager.h"
#include "economy/economy_manager.h"
#include "economy/game_text_updater.h"
#include "economy/haptic_controller.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "gameplay/scene_parts.h"
#include "meta/decorations.h"
#include "scenes/art.h"
#include "scenes/layout.h"
#include "scenes/palette.h"
#include "scenes/scene_builders.h"
#include "scenes/scenes.h"
#include "scenes/screens.h"
#include "scenes/ui_kit.h"
#include "services/adverts.h"
#include "services/analytics_controller.h"
#include "services/house_adverts.h"
#include "ui/dont_reload.h"
#include "ui/scene_loader.h"
#include "ui/script_controller.h"
#include "ui/ui_manager.h"

namespace scenes {

namespace {

// The praise pop-ups' words, drawn again in the language in use when it changes.
class PraiseWords : public eng::Component {
 public:
  eng::Ref<PopUpController> pops;
  void Update() override {
    PopUpController* p = pops.get();
    if (!p || seen_ == strings::revision()) return;
    seen_ = strings::revision();
    p->great = art::praise("great");
    p->awesome = art::praise("awesome");
    p->nice = art::praise("nice");
    p->wow = art::praise("wow");
    if (eng::GameObject* pop = p->popUpToEnable.get())
      if (auto* sr = pop->getComponent<eng::SpriteRenderer>()) sr->upcoming = p->pictures();
  }

 private:
  int seen_ = -1;
};

using eng::GameObject;


// Marks the persistent UI canvas root, so a new persistent tree can retire the old one.
class PersistentCanvas : public eng::Component {};

template <class T>
T* managerOn(GameObject* parent, const char* name) {
  return parent->createChild(name)->addComponent<T>();
}

// The persistent tree: managers on children of one root, the UI canvas as a root of
// its own (so its paths read "Canvas/..."), retired with the tree.
GameObject* buildPersistent(eng::World& w, GameObject* parent, const Options& opt) {
  for (auto& r : w.roots())
    if (r->getComponent<PersistentCanvas>()) w.destroy(r.get());

  GameObject* root = parent ? parent->createChild("Persistent") : w.create("Persistent");
  root->setActive(false);
  root->addComponent<DontReload>();

  auto* gm = managerOn<GameManager>(root, "GameManager");
  gm->gameState = GameStates::Loading;
  gm->powerUps = PowerUps::none;
  gm->gameScene = 1;
  gm->isToturial = tutorialMode(w, opt);

  auto* audio = managerOn<AudioManager>(root, "AudioManager");
  for (const char* name : {"firstclick", "secondclick", "thirdclick", "uiclick", "merge", "refuse", "swap", "bomb"}) {
    Sound s;
    s.name = name;
    s.clip = name;
    audio->sounds.push_back(s);
  }
  managerOn<HapticController>(root, "HapticController");
  managerOn<EconomyManager>(root, "EconomyManager");
  auto* colors = managerOn<ColorContainer>(root, "ColorContainer");
  colors->nodeColors.assign(palette::kBlocks.begin(), palette::kBlocks.end());
  managerOn<AnalyticsController>(root, "AnalyticsController");
  // Carried by the tree for the screens that will use them; they have no behaviour.
  managerOn<TaskManager>(root, "TaskManager");
  managerOn<DoubleUiBlockController>(root, "DoubleUiBlockController");
  auto* ui = managerOn<UiManager>(root, "UiManager");
  // The two links are settings: the store may hold others than these defaults.
  ui->privacyPolicyUrl = w.store().GetString(keys::privacyPolicyUrl, layout::kPrivacyPolicyUrl);
  ui->rateUsUrl = w.store().GetString(keys::storePageUrl, layout::kStorePageUrl);
  auto* scripts = managerOn<ScriptController>(root, "ScriptController");
  auto* texts = managerOn<GameTextUpdater>(root, "GameTextUpdater");
  scripts->textUpdater = texts;

  // The praise pop-up: a world sprite, hidden between pop-ups.
  auto* pops = managerOn<PopUpController>(root, "PopUpController");
  auto* words = pops->gameObject().addComponent<PraiseWords>();
  words->pops = pops;
  words->Update();
  pops->lift = layout::kPopUpLift;
  eng::SpriteRenderer* popSprite = kit::sprite(root, "PopUp", pops->great, layout::kOrderPopUp);
  popSprite->gameObject().transform().localEulerAngles = {0, 0, layout::kPopUpTilt};
  popSprite->gameObject().transform().localScale = {layout::kPopUpScale, layout::kPopUpScale, 1};
  popSprite->gameObject().addComponent<KeepOnScreen>();
  popSprite->gameObject().addComponent<PopIn>();
  popSprite->gameObject().setActive(false);
  pops->popUpToEnable = &popSprite->gameObject();
  popSprite->upcoming = pops->pictures();
  scripts->popUpController = pops;

  GameObject* canvasObj = w.create("Canvas");
  canvasObj->setActive(false);
  canvasObj->layer = eng::kUiLayer;
  canvasObj->addComponent<eng::Canvas>();
  canvasObj->addComponent<PersistentCanvas>();
  canvasObj->addComponent<DontReload>();
  buildScreens(canvasObj, ui, scripts, texts);

  root->setActive(true);
  canvasObj->setActive(true);
  return root;
}

// The adverts root: the facade and the adverts component the platform names.
void buildAdverts(eng::World& w) {
  if (_Ads::instance) return;
  GameObject* g = w.create("Ads");
  g->setActive(false);
  AdvertsComponent* adverts = nullptr;
  if (w.platform()->adverts() == "none")
    adverts = g->addComponent<NoAdverts>();
  else
    adverts = g->addComponent<HouseAdverts>();
  auto* ads = g->addComponent<_Ads>();
  ads->adverts = adverts;
  ads->hasBanner = false;
  ads->onNoRewarded = [] {
    if (UiManager* u = UiManager::instance.get()) u->ShowMessage(tr("advert.noVideo"));
  };
  ads->onRewardedClosedEarly = [] {
    if (UiManager* u = UiManager::instance.get()) u->ShowMessage(tr("advert.closedEarly"));
  };
  g->setActive(true);
}

}  // namespace

eng::Template persistentTemplate(const Options& opt) {
  return [opt](eng::World& w, GameObject* parent) {
    return buildPersistent(w, parent, opt);
  };
}

void buildBoot(eng::World& w, const Options& opt) {
  ApplyLanguage(w);
  GameObject* cam = w.create("Main Camera");
  auto* c = cam->addComponent<eng::Camera>();
  c->orthographicSize = layout::kCameraSize;
  c->background = palette::kBackground;
  buildAdverts(w);
  GameObject* loader = w.create("SceneLoader");
  loader->setActive(false);
  loader->addComponent<SceneLoader>()->dontDestroy = persistentTemplate(opt);
  loader->setActive(true);
}

}  // namespace scenes
