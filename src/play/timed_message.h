// A short notice that shows its node for a few seconds and hides it again
// (the "no video available" message of the hint panel). Showing it again
// while it is up starts the time anew.
#pragma once

#include "engine/component.h"
#include "engine/routine.h"

namespace TrovikEditor {

class TimedMessage : public trovik::Component {
 public:
  std::unique_ptr<trovik::Component> CopyValues() const override { return trovik::CopyComponentValues(*this); }
  void TakeValues(const trovik::Component& copy) override { trovik::TakeComponentValues(*this, copy); }
  bool CopyValuesInto(trovik::Component& copy) const override { return trovik::CopyComponentValuesInto(*this, copy); }
  float showSeconds = 2.0f;  // authored

  void Show();
  void Hide();

 private:
  trovik::Routine HideLater(float seconds);
  trovik::RoutineId hiding_ = 0;
};

}  // namespace TrovikEditor
