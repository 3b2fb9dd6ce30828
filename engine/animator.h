// Animation parameters that whatever draws the object reads.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/object.h"

namespace eng {

// Keeps named flags and per-layer weights and folds both into the visible-state hash. Reads add no
// entries: an unknown flag is false, and a layer out of range weighs 0.
class Animator : public Component {
 public:
  std::map<std::string, bool, std::less<>> bools;
  std::vector<float> layerWeights{1.f, 0.f};

  void SetBool(const std::string& name, bool v) { bools[name] = v; }
  bool GetBool(const std::string& name) const {
    auto it = bools.find(name);
    return it != bools.end() && it->second;
  }
  void SetLayerWeight(int layer, float w) {
    if (layer < 0) return;
    // Layers skipped by the growth get 0: setting layer 4 on the default two leaves 2 and 3 at 0.
    if (layer >= static_cast<int>(layerWeights.size())) layerWeights.resize(layer + 1, 0.f);
    layerWeights[layer] = w;
  }
  float GetLayerWeight(int layer) const {
    return layer >= 0 && layer < static_cast<int>(layerWeights.size()) ? layerWeights[layer] : 0.f;
  }
  void addVisibleState(VisibleHash& h) const override {
    for (const auto& [name, on] : bools) h.add(name), h.add(on);
    h.bytes(layerWeights.data(), layerWeights.size() * sizeof(float));
  }
};

}  // namespace eng
