// A reference block for tests: a NodeController with the parts SetColorAndValue writes.
#pragma once
#include "board/node_controller.h"
#include "engine/ui.h"

inline NodeController* MakeRefBlock(eng::GameObject* parent, const char* name) {
  eng::GameObject* g = parent->createChild(name);
  eng::GameObject* node = g->createChild("node");
  node->createChild("ring");
  auto* text = node->createChild("Canvas")->createChild("valueText")->addComponent<eng::Text>();
  auto* disc = node->addComponent<eng::SpriteRenderer>();
  auto* n = g->addComponent<NodeController>();
  n->isRefObject = true;
  n->sprite = disc;
  n->valueText = text;
  return n;
}
