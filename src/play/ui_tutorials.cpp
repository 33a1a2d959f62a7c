// The two first-time overlays: tutorial 1 at the stage start, tutorial 2 at the
// first pan.
#include "engine/log.h"
#include "play/hide_on_pointer_down.h"
#include "play/ui_handler.h"

namespace TrovikEditor {

namespace {

// One dismissal per (carrier, overlay): the overlay may be shown again in the
// same stage without piling up handlers.
void ArmDismissal(trovik::Node& carrier, trovik::Node& overlay) {
  for (const auto& c : carrier.components())
    if (auto* hider = dynamic_cast<HideOnPointerDown*>(c.get()); hider && hider->target.get() == &overlay) return;
  carrier.AddComponent<HideOnPointerDown>().target = overlay.ref();
}

}  // namespace

void UIHandler::ViewTutorial1(trovik::Node* tutorial1Canvas) {
  if (!tutorial1Canvas) return trovik::debug::LogError("UIHandler: tutorial 1 overlay is not set");
  tutorial1Canvas->SetActive(true);
}

void UIHandler::ViewTutorial2(trovik::Node* tutorial2Canvas, trovik::Node* firstItemIcon) {
  if (!tutorial2Canvas) return trovik::debug::LogError("UIHandler: tutorial 2 overlay is not set");
  tutorial2Canvas->SetActive(true);
  if (firstItemIcon) {
    ArmDismissal(*firstItemIcon, *tutorial2Canvas);
    return;
  }
  // Without an item to press, the overlay itself takes the press; otherwise it
  // would cover the stage for good.
  tutorial2Canvas->setAcceptsPointer(true);
  ArmDismissal(*tutorial2Canvas, *tutorial2Canvas);
}

}  // namespace TrovikEditor
