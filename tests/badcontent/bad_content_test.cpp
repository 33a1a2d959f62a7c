// The game on content that is malformed in one way (tests/fixtures/bad/cases.json):
// a stage pack given before the bundled content replaces one file with a
// broken one. Each case must leave exactly the error lines it declares, no
// crash and nothing on the error stream, exit 0, and a game that still plays:
// the stage select shows and opens a link, and a stage the case did not break
// is played to its clear.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "e2e/e2e_run.h"

namespace trovik::badcontent {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

fs::path GoodRoot() { return TROVIK_CONTENT_DIR; }
fs::path CorpusFile() { return fs::path(TROVIK_TEST_FIXTURES) / "bad" / "cases.json"; }

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteAll(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string Repeated(const std::string& unit, long long times) {
  std::string out;
  out.reserve(unit.size() * static_cast<size_t>(times));
  for (long long i = 0; i < times; ++i) out += unit;
  return out;
}

// {nest} and {repeat} in a replacement, built here rather than kept in the corpus.
std::string Expand(std::string text, const json& spec) {
  if (const size_t at = text.find("{nest}"); at != std::string::npos) {
    const long long depth = spec.at("depth").get<long long>();
    const std::string nest = Repeated(spec.at("open").get<std::string>(), depth) +
                             spec.value("inner", std::string()) + Repeated(spec.at("close").get<std::string>(), depth);
    text.replace(at, 6, nest);
  }
  if (const size_t at = text.find("{repeat}"); at != std::string::npos)
    text.replace(at, 8, Repeated(spec.at("unit").get<std::string>(), spec.at("times").get<long long>()));
  return text;
}

std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

std::string BigEndian32(unsigned value) {
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<char>((value >> (24 - 8 * i)) & 0xff);
  return out;
}
std::string LittleEndian(unsigned long long value, int bytes) {
  std::string out(static_cast<size_t>(bytes), '\0');
  for (int i = 0; i < bytes; ++i) out[static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xff);
  return out;
}

// The signature and the header chunk of a PNG, nothing after them.
std::string PngHeader(unsigned width, unsigned height) {
  return std::string("\x89PNG\r\n\x1a\n", 8) + BigEndian32(13) + "IHDR" + BigEndian32(width) + BigEndian32(height) +
         std::string("\x08\x06\x00\x00\x00", 5) + BigEndian32(0);
}

// A 16-bit mono PCM format chunk and an empty data chunk.
std::string WavHeaderOnly() {
  return "RIFF" + LittleEndian(36, 4) + "WAVE" + "fmt " + LittleEndian(16, 4) + LittleEndian(1, 2) +
         LittleEndian(1, 2) + LittleEndian(22050, 4) + LittleEndian(44100, 4) + LittleEndian(2, 2) +
         LittleEndian(16, 2) + "data" + LittleEndian(0, 4);
}

// One first page holding a stream identification header, granule position 0.
std::string OggHeaderOnly() {
  const std::string ident = std::string("\x01vorbis", 7) + LittleEndian(0, 4) + "\x01" + LittleEndian(22050, 4) +
                            LittleEndian(0, 4) + LittleEndian(64000, 4) + LittleEndian(0, 4) + "\xb8\x01";
  return "OggS" + std::string("\x00\x02", 2) + LittleEndian(0, 8) + LittleEndian(1, 4) + LittleEndian(0, 4) +
         LittleEndian(0, 4) + "\x01" + static_cast<char>(ident.size()) + ident;
}

std::string Replaced(std::string text, const std::string& placeholder, const std::string& value) {
  for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
  return text;
}

struct BadCase {
  std::string name;
  json spec;
};

// So that a failing case is named, not dumped.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

std::vector<BadCase> LoadCorpus() {
  std::vector<BadCase> cases;
  const json corpus = json::parse(ReadAll(CorpusFile()), nullptr, false);
  if (!corpus.is_object()) return cases;
  for (const json& c : corpus["cases"]) cases.push_back({c.at("name").get<std::string>(), c});
  return cases;
}

const char* const kStageScripts[] = {
    // stage 1: the key in the pot opens the door
    "pan R\nwait 0.5\ntap Pot\nwait 1\ntap GetItemWindow/CloseButton\nwait 0.5\npan L\nwait 0.5\n"
    "drag Key Door\nwait 0.5\ntap Door\nwait 2\n",
    // stage 2: the switch powers the door
    "pan R\nwait 0.5\ntap Switch\nwait 1\npan L\nwait 0.5\ntap Door\nwait 0.5\ntap Door\nwait 2\n",
};

class BadContent : public ::testing::TestWithParam<BadCase> {
 protected:
  // Lays the case's files into a fresh case root.
  void MakeCase(const json& spec) {
    caseRoot_ = dir_.path() / "case";
    outside_ = dir_.path() / "outside";
    fs::create_directories(caseRoot_);
    fs::create_directories(outside_);
    for (const json& f : spec.at("files")) {
      const fs::path file = caseRoot_ / f.at("path").get<std::string>();
      const std::string make = f.at("make").get<std::string>();
      const auto good = [&] { return ReadAll(GoodRoot() / f.at("from").get<std::string>()); };
      if (make == "text") {
        WriteAll(file, Expand(f.at("text").get<std::string>(), f));
      } else if (make == "bytes") {
        WriteAll(file, FromHex(f.at("hex").get<std::string>()));
      } else if (make == "cut") {
        WriteAll(file, good().substr(0, f.at("keep").get<size_t>()));
      } else if (make == "replace") {
        std::string text = good();
        const std::string find = f.at("find").get<std::string>();
        const size_t at = text.find(find);
        ASSERT_NE(at, std::string::npos) << "the good file has no " << find;
        text.replace(at, find.size(), Expand(f.at("with").get<std::string>(), f));
        WriteAll(file, text);
      } else if (make == "png") {
        const int w = f.at("width").get<int>(), h = f.at("height").get<int>();
        const std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0x80);
        fs::create_directories(file.parent_path());
        ASSERT_NE(stbi_write_png(file.c_str(), w, h, 4, pixels.data(), w * 4), 0);
      } else if (make == "pngHeader") {
        WriteAll(file, PngHeader(f.at("width").get<unsigned>(), f.at("height").get<unsigned>()));
      } else if (make == "wavHeaderOnly") {
        WriteAll(file, WavHeaderOnly());
      } else if (make == "oggHeaderOnly") {
        WriteAll(file, OggHeaderOnly());
      } else if (make == "symlink") {
        // Made here, in a temporary copy: a link in the checkout could be lost
        // or followed by whatever copies the tree.
        WriteAll(outside_ / f.at("outsideName").get<std::string>(),
                 ReadAll(GoodRoot() / f.at("outsideFrom").get<std::string>()));
        fs::create_directories(file.parent_path());
        fs::create_symlink(Placed(f.at("target").get<std::string>()), file);
      } else {
        FAIL() << "unknown way to make a file: " << make;
      }
    }
  }

  std::string Placed(const std::string& text) const {
    return Replaced(Replaced(text, "{case}", caseRoot_.string()), "{outside}", outside_.string());
  }

  test::TempDir dir_;
  fs::path caseRoot_;
  fs::path outside_;
};

TEST_P(BadContent, OneErrorLineAndTheGamePlaysOn) {
  const json& spec = GetParam().spec;
  ASSERT_NO_FATAL_FAILURE(MakeCase(spec));

  const bool select = spec.value("select", true);
  const json play = spec.value("play", json());
  std::string script = "wait 4\n";
  if (select) script += "scene Select\nframes 2\ndump\ntap PolicyButton\nframes 2\n";
  if (play.is_number_integer()) {
    const int stage = play.get<int>();
    script += "stage " + std::to_string(stage) + "\nframes 2\n" + kStageScripts[stage] + "dump\n";
  }
  script += "dump\n";

  e2e::SaveDir save;
  e2e::Launch launch = save.launch({caseRoot_.string()});
  const e2e::Output r = e2e::Play(script, launch);
  ASSERT_EQ(r.status, 0) << r.Dump();

  std::vector<std::string> expected = {Placed(spec.at("error").get<std::string>())};
  for (const json& also : spec.value("alsoErrors", json::array())) expected.push_back(Placed(also.get<std::string>()));
  std::vector<std::string> errors;
  for (const std::string& line : r.Starting("E ")) errors.push_back(line.substr(2));
  EXPECT_THAT(errors, ::testing::UnorderedElementsAreArray(expected)) << r.Dump().substr(0, 20000);

  size_t state = 0;
  if (select) {
    ASSERT_GT(r.states.size(), state);
    EXPECT_EQ(r.State(state)["scene"], "Select");
    // Unless the case gives the count ("stages"), the bundled game's stage list
    // stands, with "extraStages" entries the case adds to it.
    std::ifstream gameData(fs::path(TROVIK_CONTENT_DIR) / "GameData.json");
    const size_t bundledStages = json::parse(gameData, nullptr, false).value("levelDatas", json::array()).size();
    EXPECT_EQ(r.State(state)["stageButtons"].size(),
              spec.value("stages", bundledStages + spec.value("extraStages", 0u)))
        << "stages on the select";
    ++state;
  }
  if (play.is_number_integer()) {
    ASSERT_GT(r.states.size(), state);
    EXPECT_EQ(r.State(state)["scene"], "Game");
    EXPECT_EQ(r.State(state)["gameEnd"], true) << "stage " << play.get<int>() + 1 << " was not cleared";
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, BadContent, ::testing::ValuesIn(LoadCorpus()),
                         [](const ::testing::TestParamInfo<BadCase>& info) { return info.param.name; });

TEST(BadContentCorpus, IsReadAndEveryCaseNamesItsLine) {
  const std::vector<BadCase> cases = LoadCorpus();
  ASSERT_FALSE(cases.empty()) << CorpusFile();
  for (const BadCase& c : cases) {
    EXPECT_TRUE(c.spec.contains("error")) << c.name;
    EXPECT_TRUE(c.spec.contains("files")) << c.name;
  }
}

}  // namespace
}  // namespace trovik::badcontent
