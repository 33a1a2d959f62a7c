// Hides a target node whenever its own node is pressed. Other handlers on the
// same node still get the press, so an item icon carrying one can still be
// dragged. The tutorial overlays use it for their dismissal.
#pragma once

#include <cstdint>

#include "engine/component.h"
#include "engine/life.h"
#include "engine/node.h"

namespace TrovikEditor {

class HideOnPointerDown : public trovik::Component {
 public:
  std::unique_ptr<trovik::Component> CopyValues() const override { return trovik::CopyComponentValues(*this); }
  void TakeValues(const trovik::Component& copy) override { trovik::TakeComponentValues(*this, copy); }
  bool CopyValuesInto(trovik::Component& copy) const override { return trovik::CopyComponentValuesInto(*this, copy); }
  trovik::Ref<trovik::Node> target;

  std::uint8_t pointerEvents() const override { return static_cast<std::uint8_t>(trovik::PointerEventKind::Down); }
  void OnPointerDown(const trovik::PointerEvent&) override {
    if (trovik::Node* node = target.get()) node->SetActive(false);
  }
};

}  // namespace TrovikEditor
