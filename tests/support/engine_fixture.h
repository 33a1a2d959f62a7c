// An engine on the headless backend with a private data directory of its own,
// for tests that need nodes in a live world.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "backends/headless/headless_device.h"
#include "backends/headless/recording_audio.h"
#include "engine/engine.h"

namespace trovik::test {

// A fresh temporary directory, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Rebuilds the engine (for example with other content roots).
  void MakeEngine(std::vector<std::filesystem::path> roots = {});
  // A fresh device on `dataDir` and fresh audio, kept in `device` and `audio`,
  // as the services of the next engine a test makes.
  EngineServices NewServices();
  void StepFrames(int n = 1);

  // The frame length of headless runs.
  static constexpr double kFrame = 1.0 / 60.0;

  std::unique_ptr<TempDir> dataDir;
  std::shared_ptr<headless::HeadlessDevice> device;
  std::shared_ptr<headless::RecordingAudio> audio;
  std::unique_ptr<Engine> engine;
};

std::filesystem::path FixturePath(const std::string& relative);

}  // namespace trovik::test
