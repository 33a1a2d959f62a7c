/*
 * Gives each test a cleared log, a temporary data directory and a headless engine that advances in
 * fixed frames.
 */
#include "support/engine_fixture.h"

#include <cstdlib>

namespace trovik::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
  // mkdtemp rewrites the trailing X characters in place; if it fails, path_ stays empty and the
  // destructor removes nothing.
  std::string templ = (fs::temp_directory_path() / "trovik-test-XXXXXX").string();
  if (mkdtemp(templ.data())) path_ = templ;
}

TempDir::~TempDir() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

fs::path FixturePath(const std::string& relative) { return fs::path(TROVIK_TEST_FIXTURES) / relative; }

void EngineFixture::SetUp() {
  Log::Get().Clear();
  dataDir = std::make_unique<TempDir>();
  MakeEngine();
}

void EngineFixture::TearDown() {
  engine.reset();
  Log::Get().Clear();
}

EngineServices EngineFixture::NewServices() {
  headless::HeadlessDevice::Settings s;
  s.dataDir = dataDir->path();
  device = std::make_shared<headless::HeadlessDevice>(s);
  audio = std::make_shared<headless::RecordingAudio>();
  return EngineServices{device, audio};
}

void EngineFixture::MakeEngine(std::vector<fs::path> roots) {
  // The old engine is destroyed while the fixture still holds the device and audio it was given,
  // before NewServices replaces them.
  engine.reset();
  EngineConfig config;
  config.contentRoots = std::move(roots);
  engine = std::make_unique<Engine>(config, NewServices());
}

void EngineFixture::StepFrames(int n) {
  for (int i = 0; i < n; ++i) engine->Step(kFrame);
}

}  // namespace trovik::test
