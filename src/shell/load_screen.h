// The animated "Now Loading" label: no dot, then one, two and three dots,
// then none again, one step every `dotIncrementTime` seconds, for as long as
// its scene lasts.
#pragma once

#include "engine/component.h"
#include "engine/node.h"
#include "engine/routine.h"

namespace TrovikEditor {

class LoadScreen : public trovik::Component {
 public:
  static constexpr const char* kLoadingText = "Now Loading";
  static constexpr int kDotSteps = 4;  // 0 to 3 dots

  trovik::Ref<trovik::Node> loadingText;  // a node with a text label
  float dotIncrementTime = 0.25f;         // authored
  int dotCount = 0;                       // dots shown next

  void Start() override;

 private:
  trovik::Routine Animate();
  void SetLabel(const std::string& text);
};

}  // namespace TrovikEditor
