// The engine's button: a tappable node that runs an action list when clicked.
//
// The scene authors what a button does (its "onClick" bindings); code-made
// buttons add listeners. A click runs only while the button is interactable.
// While a press is held on an interactable button its node's image is drawn
// darker (rgb times kPressedShade) and its own colour comes back on release.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/action_list.h"
#include "engine/component.h"
#include "engine/math.h"

namespace trovik {

class ComponentRegistry;

class Button : public Component {
 public:
  std::unique_ptr<Component> CopyValues() const override { return CopyComponentValues(*this); }
  void TakeValues(const Component& copy) override { TakeComponentValues(*this, copy); }
  bool CopyValuesInto(Component& copy) const override { return CopyComponentValuesInto(*this, copy); }
  static constexpr float kPressedShade = 0.8f;

  bool interactable = true;
  ActionList onClick;

  void AddListener(std::function<void()> listener) { onClick.AddListener(std::move(listener)); }
  // Runs the click actions as a tap would (only when interactable).
  void Click();
  bool pressed() const { return pressedFrom_.has_value(); }

  std::uint8_t pointerEvents() const override {
    return PointerEventKind::Down | PointerEventKind::Up | PointerEventKind::Click;
  }
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void OnPointerClick(const PointerEvent&) override;
  void OnDisable() override;

 private:
  void Release();

  std::optional<Color> pressedFrom_;  // the image colour when the press began
  Color pressedShade_{};              // the colour this button set for the press
};

// Registers Button (fields "interactable", "onClick"; handler "Click").
void RegisterButton(ComponentRegistry& registry);

}  // namespace trovik
