#include "board/node_controller.h"

#include <algorithm>

#include "board/board_model.h"
#include "board/color_container.h"
#include "board/events.h"
#include "board/game_controller.h"
#include "board/number_labels.h"
#include "core/game_manager.h"
#include "core/stored_values.h"
#include "engine/physics.h"
#include "engine/tween.h"

using ConsoleApplication1::helper;

namespace {

constexpr float kFlightSeconds = 0.15f;

eng::GameObject* FindRing(eng::GameObject& root) { return root.find("node/ring"); }

}  // namespace

void NodeController::Awake() { ring = FindRing(gameObject()); }

void NodeController::Start() {
  if (!ring) ring = FindRing(gameObject());
  childIndexValue = gameObject().siblingIndex();
  if (isMenuObject) {
    const int highest = GameManager::instance ? GameManager::instance->GetHighestID()
                                              : stored::Get(world(), stored::highestBaseID);
    SetIdentity(highest - 1);
    world().events().send(MenuBestBlockShown{});
  }
  if (isToturialNode) Init(baseId, false);
}

void NodeController::OnEnable() {
  if (isToturialNode) Init(baseId, false);
}

void NodeController::Init(int _baseId, bool isFirstTime) {
  if (!ring) ring = FindRing(gameObject());
  if (eng::GameObject* node = gameObject().find("node"))
    if (auto* r = node->getComponent<eng::SpriteRenderer>()) sprite = r;
  if (eng::GameObject* label = gameObject().find("node/Canvas/valueText"))
    if (auto* t = label->getComponent<eng::Text>()) valueText = t;
  if (isRefObject) return;
  if (isFirstTime) {
    StartCoroutine(delayINIT(isFirstTime, _baseId));
  } else {
    // The routine would finish within this call anyway; calling it directly also
    // serves a block whose object is not active yet (routines need an active owner).
    SetIdentity(_baseId);
  }
}

eng::Routine NodeController::delayINIT(bool isFirstTime, int _baseId) {
  int id = _baseId;
  if (isFirstTime) {
    co_await eng::NextFixedStep{};
    id = GameController::RandomSpawnId(world());
  }
  SetIdentity(id);
}

void NodeController::SetIdentity(int id) {
  baseId = id;
  frontId = id + 1;
  value = helper::BlockValue(frontId);
  SetColorAndValue();
}

bool NodeController::IsNeighbour(NodeController& other) {
  eng::Vec3 a = transform().position(), b = other.transform().position();
  return board::adjacent({a.x, a.y}, {b.x, b.y});
}

void NodeController::SetColorAndValue() {
  if (ColorContainer::instance) color = ColorContainer::instance->GetColor(baseId);
  if (sprite) sprite->color = color;
  // BlockLabel stays short for any exponent ("MAX" past the double range).
  if (valueText) valueText->text = helper::BlockLabel(value);
}

void NodeController::UpdateNodeCharacteristics(int _id, double /*_value*/) { SetIdentity(_id); }

void NodeController::UpdateMenuNodeCharacteristic(int _id) { SetIdentity(_id); }

void NodeController::DropPhysics() {
  // A component marked for destruction is no longer found, so these loops end.
  while (auto* body = gameObject().getComponent<eng::Rigidbody2D>()) world().destroy(body);
  while (auto* collider = gameObject().getComponent<eng::CircleCollider2D>()) world().destroy(collider);
}

void NodeController::MoveToTarget(eng::GameObject* target) {
  gameObject().setParent(nullptr);
  DropPhysics();
  if (nodeLineRenderer) {
    nodeLineRenderer->rendering = false;
    nodeLineRenderer->setEnabled(false);
  }
  const eng::Vec3 end = target ? target->transform().position() : transform().position();
  eng::Ref<eng::GameObject> self(&gameObject());
  world().tweens().move(&gameObject(), end, kFlightSeconds).setEase(eng::Ease::Linear).onComplete([self] {
    if (!self) return;
    self->setActive(false);
    // Released once it is out of play so long games do not pile up inactive blocks;
    // everything that remembers a block holds a Ref, which then reads as null.
    GameController::ReleaseLater(self.get(), kReleaseDelay);
  });
}

eng::Routine NodeController::MoveToTarget(eng::Ref<eng::GameObject> target, float duration) {
  const eng::Vec3 start = transform().position();
  const eng::Vec3 end = target ? target->transform().position() : start;
  while (currentTime < duration) {
    const float f = std::min(1.f, std::max(0.f, currentTime / duration));
    transform().setPosition({start.x + (end.x - start.x) * f, start.y + (end.y - start.y) * f, 0});
    if (valueText) valueText->color = eng::Color{1, 1, 1, 0.94f};
    currentTime += world().deltaTime();
    co_await eng::NextFrame{};
  }
  transform().setPosition({end.x, end.y, 0});
  world().destroy(&gameObject());
}

void NodeController::BustNode() {
  gameObject().setParent(nullptr);
  DropPhysics();
  gameObject().setActive(false);
  // Released a little later, like a block that flew into a merge.
  GameController::ReleaseLater(&gameObject(), kReleaseDelay);
  if (GameManager::instance) GameManager::instance->gameState = GameStates::Running;
  world().events().send(BlockBusted{});
}

void NodeController::PunchAnimation() {}

void NodeController::EnableLineRenderer(eng::Color _color) {
  if (!nodeLineRenderer) return;
  nodeLineRenderer->startColor = _color;
  nodeLineRenderer->endColor = _color;
  nodeLineRenderer->rendering = true;
  nodeLineRenderer->setEnabled(true);
}

void NodeController::UpdateNodeLine(eng::Vec3 firstPos, eng::Vec3 secondPos) {
  if (!nodeLineRenderer) return;
  nodeLineRenderer->setPositionCount(2);
  nodeLineRenderer->setPosition(0, firstPos);
  nodeLineRenderer->setPosition(1, secondPos);
}
