// An engine with the test SDKs installed and attached, on a private data
// directory that survives Relaunch (so settings and the event store carry over).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backends/headless/sdk_call_log.h"
#include "backends/test_sdk/test_sdk_world.h"
#include "backends/test_sdk/test_sdks.h"
#include "engine/engine.h"
#include "platform/ad_mediation_sdk.h"
#include "support/engine_fixture.h"

namespace trovik::test {

class TestSdkFixture : public EngineFixture {
 protected:
  void TearDown() override {
    engine.reset();
    sdks.reset();
    EngineFixture::TearDown();
  }

  // A new launch: a fresh engine and fresh SDKs on the same data directory.
  void Launch(testsdk::TestSdkOptions o = {}) {
    engine.reset();
    sdks.reset();
    calls = std::make_shared<headless::SdkCallLog>();
    EngineServices services = NewServices();
    device->settings().language = language;
    sdks = testsdk::InstallTestSdks(services.outside, std::move(o), calls);
    engine = std::make_unique<Engine>(EngineConfig{}, std::move(services));
    sdks->Attach(*engine);
  }

  platform::AdMediationSdk& ads() { return *engine->service<platform::AdMediationSdk>(); }
  testsdk::TestSdkWorld& world() { return sdks->world(); }

  void StepSeconds(double seconds) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    StepFrames(frames);
  }

  Node* Shown(const std::string& name) const { return engine->FindVisible(name); }

  // Taps a shown node's centre as a finger would; false when it is not shown.
  bool Tap(const std::string& name) {
    Node* node = Shown(name);
    if (!node) return false;
    const Vec2 p = node->canvasPosition();
    engine->input().Press(p);
    StepFrames(1);
    engine->input().Release(p);
    StepFrames(1);
    return true;
  }

  // Every call-log line as the runner prints it (without "SDK ").
  std::vector<std::string> CallLines() const {
    std::vector<std::string> lines;
    for (const auto& c : calls->calls()) lines.push_back(c.interface + "." + c.operation + " " + c.args.dump());
    return lines;
  }
  bool HasCall(const std::string& line) const {
    for (const auto& l : CallLines())
      if (l == line) return true;
    return false;
  }

  platform::SystemLanguage language = platform::SystemLanguage::English;  // of the next launch
  std::shared_ptr<headless::SdkCallLog> calls;
  std::shared_ptr<testsdk::TestSdks> sdks;
};

}  // namespace trovik::test
