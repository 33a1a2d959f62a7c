// The offline banner: shown over every scene while the device has no
// connection at all, once the game manager's start-up has finished. Lives on
// a root of the start-up scene, drawn above the scenes, and survives every
// scene change.
#pragma once

#include "engine/component.h"
#include "engine/life.h"
#include "engine/node.h"

namespace TrovikEditor {

class ConnectionTest : public trovik::Component {
 public:
  trovik::Ref<trovik::Node> panel;  // the banner
  trovik::Ref<trovik::Node> text;   // its label

  static bool IsOffline();
  // The running banner, or null before the start-up scene has made it.
  static ConnectionTest* Instance() { return instance_.get(); }
  // Whether the banner is on screen.
  bool shown() const;
  bool textApplied() const { return textApplied_; }

  void Awake() override;
  void Update(float deltaTime) override;
  void OnDestroy() override;

 private:
  void ApplyLocalizedText();
  void KeepTextInSafeArea();
  static bool GameInitialized();

  static inline trovik::Ref<ConnectionTest> instance_;
  bool textApplied_ = false;
};

}  // namespace TrovikEditor
