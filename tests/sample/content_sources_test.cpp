// Every picture and sound of the bundled content is made from a source in the
// repository by tools/make_content.sh: an SVG under art/ (art/X/Y.svg makes
// content/X/Y.png) or a sox recipe in tools/sounds/ (NAME.sh makes
// content/Sounds/NAME.wav). The command records each source and output with a
// hash in art/manifest.tsv; these tests fail when a source was edited without
// remaking its output, when an output was edited by hand, and when content
// holds a picture or sound that no source makes. Where rsvg-convert is
// installed, every SVG is also rendered afresh and compared with the shipped
// PNG pixel by pixel, with a tolerance, since renderer versions differ in
// their edge smoothing.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace trovik::sample_content {
namespace {

namespace fs = std::filesystem;

fs::path Repo() { return fs::path(TROVIK_CONTENT_DIR).parent_path(); }

std::string ReadBytes(const fs::path& file) {
  std::ifstream f(file, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// 64-bit FNV-1a, as tools/content_manifest.py writes it.
std::string Fnv1a(const std::string& bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const unsigned char b : bytes) h = (h ^ b) * 0x100000001b3ull;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

struct ManifestRow {
  std::string source, sourceHash, output, outputHash;
};

std::vector<ManifestRow> ReadManifest() {
  std::vector<ManifestRow> rows;
  std::ifstream f(Repo() / "art/manifest.tsv");
  std::string line;
  while (std::getline(f, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    ManifestRow r;
    std::getline(fields, r.source, '\t');
    std::getline(fields, r.sourceHash, '\t');
    std::getline(fields, r.output, '\t');
    std::getline(fields, r.outputHash, '\t');
    rows.push_back(r);
  }
  return rows;
}

// What a source's hash covers: a sound recipe is read together with the words it is built from.
std::string SourceBytes(const std::string& source) {
  if (source.rfind("tools/sounds/", 0) == 0) return ReadBytes(Repo() / "tools/sounds/lib.sh") + ReadBytes(Repo() / source);
  return ReadBytes(Repo() / source);
}

TEST(ContentSources, EveryOutputMatchesTheSourceItWasMadeFrom) {
  const auto rows = ReadManifest();
  ASSERT_FALSE(rows.empty()) << "art/manifest.tsv is missing or empty; run tools/make_content.sh";
  for (const auto& r : rows) {
    ASSERT_TRUE(fs::exists(Repo() / r.source)) << r.source << " is in the manifest but gone";
    ASSERT_TRUE(fs::exists(Repo() / r.output)) << r.output << " (made from " << r.source << ") is missing";
    EXPECT_EQ(Fnv1a(SourceBytes(r.source)), r.sourceHash)
        << r.source << " changed since " << r.output << " was made: run tools/make_content.sh";
    EXPECT_EQ(Fnv1a(ReadBytes(Repo() / r.output)), r.outputHash)
        << r.output << " is not what tools/make_content.sh made from " << r.source << " (edited by hand?)";
  }
}

TEST(ContentSources, NoPictureOrSoundWithoutItsSource) {
  std::set<std::string> made, sources;
  for (const auto& r : ReadManifest()) {
    made.insert(r.output);
    sources.insert(r.source);
  }
  for (const auto& e : fs::recursive_directory_iterator(TROVIK_CONTENT_DIR)) {
    const std::string ext = e.path().extension().string();
    if (ext != ".png" && ext != ".wav" && ext != ".ogg") continue;
    const std::string rel = "content/" + fs::relative(e.path(), TROVIK_CONTENT_DIR).generic_string();
    EXPECT_EQ(made.count(rel), 1u) << rel << " has no source under art/ or tools/sounds/";
  }
  for (const auto& e : fs::recursive_directory_iterator(Repo() / "art")) {
    if (e.path().extension() != ".svg") continue;
    const std::string rel = fs::relative(e.path(), Repo()).generic_string();
    EXPECT_EQ(sources.count(rel), 1u) << rel << " was never rendered: run tools/make_content.sh";
  }
}

struct Pixels {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};

Pixels Decode(const std::string& bytes) {
  Pixels p;
  int channels = 0;
  unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &p.width, &p.height, &channels, 4);
  if (!data) return {};
  p.rgba.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 4);
  stbi_image_free(data);
  return p;
}

bool HaveRenderer() { return std::system("command -v rsvg-convert >/dev/null 2>&1") == 0; }

// Colour weighted by coverage, so the colour under a fully transparent pixel does not count.
int Difference(const unsigned char* a, const unsigned char* b) {
  int worst = std::abs(a[3] - b[3]);
  for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(a[k] * a[3] - b[k] * b[3]) / 255);
  return worst;
}

TEST(ContentSources, EverySvgRendersToItsShippedPicture) {
  if (!HaveRenderer()) GTEST_SKIP() << "rsvg-convert is not installed (scripts/setup.sh installs librsvg2-bin)";
  test::TempDir tmp;
  int compared = 0;
  for (const auto& r : ReadManifest()) {
    if (r.source.rfind("art/", 0) != 0) continue;
    const fs::path fresh = tmp.path() / "fresh.png";
    const std::string command =
        "rsvg-convert --format png -o '" + fresh.string() + "' '" + (Repo() / r.source).string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const Pixels now = Decode(ReadBytes(fresh));
    const Pixels shipped = Decode(ReadBytes(Repo() / r.output));
    ASSERT_GT(now.width, 0) << r.source;
    ASSERT_EQ(now.width, shipped.width) << r.output;
    ASSERT_EQ(now.height, shipped.height) << r.output;
    // Edge smoothing may differ between renderer versions; a changed shape or colour does not hide in that.
    std::size_t off = 0;
    const std::size_t count = static_cast<std::size_t>(now.width) * now.height;
    for (std::size_t i = 0; i < count; ++i)
      if (Difference(&now.rgba[i * 4], &shipped.rgba[i * 4]) > 24) ++off;
    EXPECT_LE(off, count / 200 + 4) << r.output << " differs from a fresh render of " << r.source << " in " << off
                                    << " of " << count << " pixels";
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace trovik::sample_content
