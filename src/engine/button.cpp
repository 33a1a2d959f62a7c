/*
 * Turns pointer events into the pressed look of a button and into its click actions. OnPointerDown
 * saves the image's colour and darkens it; pointer up and disabling both end the press through
 * Release, which does nothing the second time.
 */
#include "engine/button.h"

#include <fmt/format.h>

#include "engine/component_registry.h"
#include "engine/node.h"

namespace trovik {

void Button::Click() {
  if (!interactable) return;
  onClick.Invoke(fmt::format("Button \"{}\" onClick", node().Path()));
}

void Button::OnPointerDown(const PointerEvent&) {
  // A second press during the first would save the darkened colour as the original: red 1.0
  // becomes 0.8, and 0.8 would then be what Release restores.
  if (!interactable || pressed()) return;
  auto& image = node().image();
  if (!image) return;
  pressedFrom_ = image->color;
  pressedShade_ = {image->color.r * kPressedShade, image->color.g * kPressedShade, image->color.b * kPressedShade,
                   image->color.a};
  image->color = pressedShade_;
}

void Button::OnPointerUp(const PointerEvent&) { Release(); }

void Button::OnPointerClick(const PointerEvent&) { Click(); }

void Button::OnDisable() { Release(); }

// Puts the press-time colour back, unless something else has recoloured the
// image during the press: that newer colour is kept.
void Button::Release() {
  if (!pressedFrom_) return;
  auto& image = node().image();
  if (image && image->color == pressedShade_) image->color = *pressedFrom_;
  pressedFrom_.reset();
}

void RegisterButton(ComponentRegistry& registry) {
  registry.Register<Button>("Button")
      .Field("interactable", &Button::interactable)
      .Field("onClick", &Button::onClick)
      .Handler("Click", &Button::Click);
}

}  // namespace trovik
