#include "ui/ping_pong_movement.h"

#include <algorithm>
#include <cmath>

void PingPongMovement::OnEnable() { isUi = gameObject().layer == eng::kUiLayer; }

void PingPongMovement::Update() {
  if (type == Type::rotation) PingPongRotation();
  else if (type == Type::positon) PingPongPosition();
  world().wantFrameIn(0);  // it swings every frame
}

float PingPongMovement::Offset() const {
  float a = (std::sin(static_cast<float>(world().time()) * speed) + 1.f) * 0.5f;
  a = std::clamp(a, 0.f, 1.f);
  return eng::lerp(-targetValue, targetValue, a);
}

void PingPongMovement::PingPongPosition() {
  float d = Offset();
  currentValue = ConvertFrom_Range1_Input_To_Range2_Output(-targetValue, targetValue, -3, 3, GetCurrentValue());
  eng::Transform& t = transform();
  if (isUi) {
    if (axis == Axis::x) t.setAnchoredPosition({d, 0});
    else if (axis == Axis::y) t.setAnchoredPosition({0, d});
  } else {
    t.localPosition = axis == Axis::x ? eng::Vec3{d, 0, 0} : axis == Axis::y ? eng::Vec3{0, d, 0} : eng::Vec3{0, 0, d};
  }
}

void PingPongMovement::PingPongRotation() {
  float d = Offset();
  eng::Transform& t = transform();
  if (isUi) {
    if (axis == Axis::z) t.localEulerAngles = {0, 0, d};
  } else {
    t.localEulerAngles = axis == Axis::x ? eng::Vec3{d, 0, 0} : axis == Axis::y ? eng::Vec3{0, d, 0} : eng::Vec3{0, 0, d};
  }
}

float PingPongMovement::GetCurrentValue() {
  const eng::Transform& t = transform();
  if (type == Type::positon) {
    if (isUi) {
      if (axis == Axis::x) value = t.anchoredPosition().x;
      else if (axis == Axis::y) value = t.anchoredPosition().y;
    } else {
      value = axis == Axis::x ? t.localPosition.x : axis == Axis::y ? t.localPosition.y : t.localPosition.z;
    }
  } else if (type == Type::rotation) {
    if (!isUi || axis == Axis::z) {
      const eng::Vec3& e = t.localEulerAngles;
      value = axis == Axis::x ? e.x : axis == Axis::y ? e.y : e.z;
    }
  }
  return value;
}

float PingPongMovement::ConvertFrom_Range1_Input_To_Range2_Output(float inMin, float inMax, float outMin, float outMax,
                                                                   float v) {
  float span = std::fabs(inMax - inMin);
  if (span == 0) return outMin;  // a zero amplitude has no reading to map
  return outMin + (v - inMin) * std::fabs(outMax - outMin) / span;
}

int PingPongMovement::GetMeterValue() const {
  return static_cast<int>(std::nearbyint(std::fabs(currentValue)));  // default rounding: halves to even
}
