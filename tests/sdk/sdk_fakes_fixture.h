// An engine whose backend provides the recording fakes of every outside SDK,
// with the SDK layer's process-wide state reset around each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app_events.h"
#include "sdk/sdk_test_doubles.h"
#include "support/engine_fixture.h"
#include "support/fake_sdks.h"

namespace trovik::test {

class SdkFakesTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    ResetSdkLayer();
    AppEvents::Get().Reset();
    RebuildEngine();
  }
  void TearDown() override {
    ResetSdkLayer();
    EngineFixture::TearDown();
    AppEvents::Get().Reset();
  }
  // A new engine on the fakes (after changing `device` settings or content roots).
  void RebuildEngine(std::vector<std::filesystem::path> roots = {}) {
    engine.reset();
    EngineServices services = NewServices();
    device->settings().developmentBuild = developmentBuild;
    sdks.ProvideTo(services.outside);
    EngineConfig config;
    config.contentRoots = std::move(roots);
    engine = std::make_unique<Engine>(config, std::move(services));
  }
  // Runs a task on the engine's scheduler until it is done or `seconds` have passed.
  template <class T>
  TaskHandle<T> Run(Task<T> task, double seconds = 2.0) {
    auto handle = engine->scheduler().Start(owner, std::move(task));
    for (int i = 0; i < seconds * 60 && !handle.IsDone(); ++i) StepFrames();
    return handle;
  }
  void StepSeconds(double seconds) { StepFrames(static_cast<int>(seconds * 60 + 0.5)); }
  std::vector<std::string> LogTexts() const {
    std::vector<std::string> texts;
    for (const auto& l : Log::Get().Lines()) texts.push_back(l.text);
    return texts;
  }
  // Whether any log line contains `text`.
  bool LogMentions(const std::string& text) const {
    for (const auto& l : Log::Get().Lines())
      if (l.text.find(text) != std::string::npos) return true;
    return false;
  }

  // Whether a line of `level` contains `text`.
  bool LogMentions(LogLevel level, const std::string& text) const {
    for (const auto& l : Log::Get().Lines())
      if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
  }

  bool developmentBuild = false;
  FakeSdks sdks;
  Life owner;
};

}  // namespace trovik::test
