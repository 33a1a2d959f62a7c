// The content check's measure of a label (label_fit.h): it finds a text too
// long for its box, a word wider than the line and a character no face has,
// and passes a text that fits.
#include <gtest/gtest.h>

#include "backends/sdl/font_catalog.h"
#include "backends/sdl/font_library.h"
#include "backends/sdl/sdl_runtime.h"
#include "backends/sdl/text_cache.h"
#include "label_fit.h"

namespace trovik::sdl::test {
namespace {

class LabelFitMeasure : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sdl_.ttfOk()) << sdl_.error(); }

  LabelFit Fit(const char* text, Vec2 box, float scale = 1, platform::SystemLanguage language =
                                                                     platform::SystemLanguage::English) {
    TextLabel label;
    label.text = text;
    label.fontSize = 32;
    return FitLabel(fonts_, cache_, label, box, scale, language);
  }

  SdlRuntime sdl_{0};
  FontCatalog catalog_;
  FontLibrary fonts_{catalog_};
  TextCache cache_{fonts_};
};

TEST_F(LabelFitMeasure, AShortTextInARoomyBoxFitsWithEveryGlyph) {
  for (const float scale : {1.0f, 0.5625f, 1.5f}) {
    const LabelFit fit = Fit("Open the door", {530, 150}, scale);
    EXPECT_TRUE(fit.fits()) << scale << ": " << fit.Describe();
    EXPECT_TRUE(fit.glyphsPresent()) << scale << ":" << fit.MissingGlyphs();
    EXPECT_EQ(fit.lines.size(), 1u);
    EXPECT_EQ(fit.wrapWidth, static_cast<int>(530 * scale));
  }
  const LabelFit japanese = Fit("扉を開けよう", {530, 150}, 1, platform::SystemLanguage::Japanese);
  EXPECT_TRUE(japanese.fits()) << japanese.Describe();
  EXPECT_TRUE(japanese.glyphsPresent()) << japanese.MissingGlyphs();
}

TEST_F(LabelFitMeasure, MoreLinesThanTheBoxHoldsDoNotFit) {
  const LabelFit fit = Fit("Open the door, then open it again, and again, until it stays open", {300, 80});
  EXPECT_GT(fit.lines.size(), 2u);
  EXPECT_GT(fit.linesHeight, fit.boxHeight);
  EXPECT_FALSE(fit.fits()) << fit.Describe();
  // The same text in a box as tall as its lines fits.
  const LabelFit tall = Fit("Open the door, then open it again, and again, until it stays open", {300, 400});
  EXPECT_TRUE(tall.fits()) << tall.Describe();
}

TEST_F(LabelFitMeasure, AWordTheLayoutHasToCutDoesNotFitAtAnyHeight) {
  const LabelFit latin = Fit("Open Supercalifragilistic", {120, 400});
  EXPECT_FALSE(latin.cutWords.empty()) << latin.Describe();
  EXPECT_FALSE(latin.fits()) << latin.Describe();
  const LabelFit korean = Fit("열쇠를찾았다열쇠를찾았다", {120, 400}, 1, platform::SystemLanguage::Korean);
  EXPECT_FALSE(korean.cutWords.empty()) << korean.Describe();
  // Breaks at spaces and between Japanese characters cut nothing.
  EXPECT_TRUE(Fit("Open the door", {120, 400}).cutWords.empty());
  EXPECT_TRUE(Fit("扉を開けようとした", {120, 400}, 1, platform::SystemLanguage::Japanese).cutWords.empty());
}

TEST_F(LabelFitMeasure, ACharacterNoFaceHasAndAMalformedByteAreMissing) {
  // U+F0000 is private use: no installed face draws it.
  const LabelFit privateUse = Fit("鍵\U000F0000", {530, 150}, 1, platform::SystemLanguage::Japanese);
  EXPECT_TRUE(privateUse.drawn);
  EXPECT_FALSE(privateUse.glyphsPresent());
  EXPECT_EQ(privateUse.missing, std::vector<char32_t>{0xF0000});
  EXPECT_EQ(privateUse.MissingGlyphs(), " U+F0000");

  const LabelFit malformed = Fit("key \xff", {530, 150});
  EXPECT_EQ(malformed.missing, std::vector<char32_t>{0xFFFD});
}

}  // namespace
}  // namespace trovik::sdl::test
