// Swings its object along one axis (or rocks it about one) on a sine of the game
// clock; on the new-block panel it is the reward meter.
#pragma once
#include "engine/world.h"

class PingPongMovement : public eng::Component {
 public:
  enum class Type { positon = 0, rotation = 1 };
  enum class Axis { x = 0, y = 1, z = 2 };

  Type type = Type::positon;  // scene
  Axis axis = Axis::x;        // scene
  float targetValue = 300;    // scene: amplitude T
  float speed = 3;            // scene: radians per second
  float currentValue = 0;     // the reading before rounding, -3..3

  void OnEnable() override;
  void Update() override;

  // One step of the slide: read where the last step left the object, then move it.
  void PingPongPosition();
  // One step of the rock.
  void PingPongRotation();
  // The object's present coordinate or angle on `axis`.
  float GetCurrentValue();
  static float ConvertFrom_Range1_Input_To_Range2_Output(float _input_range_min, float _input_range_max,
                                                         float _output_range_min, float _output_range_max,
                                                         float _input_value_tobe_converted);
  // |currentValue| rounded to the nearest integer, halves to even.
  int GetMeterValue() const;
  bool IsUi() const { return isUi; }

 private:
  float Offset() const;
  bool isUi = false;
  float value = 0;
};
