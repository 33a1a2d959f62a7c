// The localisation table: which text, font and picture of the language resource
// lands on which node of the Game scene, per language, and the last-stage
// rewiring of the next-stage button.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "play/level_manager.h"
#include "play/reward_button.h"
#include "play/ui_handler.h"
#include "shell/game_manager.h"
#include "shell/localize_resource.h"
#include "stage/level_data.h"
#include "ui_game_scene.h"

namespace trovik::test {
namespace {

using TrovikEditor::GameManager;
using TrovikEditor::LevelData;
using TrovikEditor::LocalizeResource;
using TrovikEditor::LocalizeTarget;

// A stage record with just the fields the table reads. The lists are in the order of kLanguages,
// and the language's position picks the entry: 0 for ja up to 4 for ko.
LevelData Stage(int number) {
  LevelData data;
  data._stageNumber = number;
  data._hintTexts = {"hint ja", "hint en", "hint zh-Hans", "hint zh-Hant", "hint ko"};
  data._answerTexts = {"answer ja", "answer en", "answer zh-Hans", "answer zh-Hant", "answer ko"};
  return data;
}

// Ties together the language the device reports, the target the game manager must choose for it,
// and the code that marks the fixture's texts.
struct LanguageCase {
  platform::SystemLanguage system;
  LocalizeTarget target;
  const char* code;
};
// Test listings show the case by name rather than as bytes.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.code; }

const LanguageCase kLanguages[] = {
    {platform::SystemLanguage::Japanese, LocalizeTarget::日本, "ja"},
    {platform::SystemLanguage::English, LocalizeTarget::米国, "en"},
    {platform::SystemLanguage::ChineseSimplified, LocalizeTarget::中国, "zh-Hans"},
    {platform::SystemLanguage::ChineseTraditional, LocalizeTarget::台湾, "zh-Hant"},
    {platform::SystemLanguage::Korean, LocalizeTarget::韓国, "ko"},
};

// Shared by the tests that run once per language and those that fix one language, which cannot
// both be parameterised.
class LocalisationBase : public UiGameScene {
 protected:
  // The language has to be set before StartGame, because the game manager picks its resource while
  // it starts.
  void Open(platform::SystemLanguage language) {
    device->settings().language = language;
    StartGame();
    LoadGame();
  }
  // Needs a started game manager, so call it only after Open.
  const LocalizeResource& Resource() const { return *GameManager::Instance()->GetLocalizeResource(); }
  // A node without a label fails the expectation and yields an empty label, so the remaining rows
  // of a table are still checked. A missing node throws in Get instead.
  const TextLabel& Text(const std::string& path) {
    static const TextLabel none;
    Node& n = Get(path);
    EXPECT_TRUE(n.text().has_value()) << path;
    return n.text() ? *n.text() : none;
  }
  // Returns null for a node without an image, so callers first make sure that the picture they
  // compare with is not null.
  SpriteHandle Picture(const std::string& path) {
    Node& n = Get(path);
    return n.image() ? n.image()->sprite : nullptr;
  }
};

class Localisation : public LocalisationBase, public ::testing::WithParamInterface<LanguageCase> {};

// Walks the whole table for one language. Stage 1 is not the last stage, so the next button gets
// its ordinary picture here.
TEST_P(Localisation, EveryTextFontAndPictureComesFromTheCurrentLanguage) {
  const LanguageCase& c = GetParam();
  Open(c.system);
  // Checked first, since with the wrong target every row below would be compared with the wrong
  // resource.
  ASSERT_EQ(GameManager::Instance()->GetLocalizeTarget(), c.target);
  ui->Localize(Stage(1));
  const LocalizeResource& r = Resource();
  const std::string code = c.code;
  // A missing font would be null and equal to the null font of an untouched label, and the font
  // checks would pass without showing anything.
  ASSERT_TRUE(r.font) << "the fixture gives every language its own font";
  ASSERT_TRUE(r.menuButton);

  // withFont is false for a label that takes its text from the resource but must not take its
  // font.
  struct TextRow {
    std::string node;
    std::string text;
    bool withFont;
  };
  const std::string ui_ = "Canvas/UI/";
  const std::vector<TextRow> texts = {
      {ui_ + "HintPanel/HintText", "hint " + code, true},
      {ui_ + "HintPanel/AnswerText", "answer " + code, true},
      {"Canvas/Tutorial1Canvas/Tutorial1/Tutorial1Text", "[" + code + "] tutorial 1", true},
      {"Canvas/UI/Tutorial2Canvas/Tutorial2/Caption/Tutorial2Text", "[" + code + "] tutorial 2", true},
      {ui_ + "LevelText", "[" + code + "] Stage 1", false},
      {ui_ + "ErrorText", "[" + code + "] load failed", true},
      {ui_ + "GetItemWindow/ItemText", "[" + code + "] item", true},
      {ui_ + "GetCombineItemWindow/CombineItemText", "[" + code + "] item", true},
      {ui_ + "HintPanel/NoVideoMessage/NoVideoText", "[" + code + "] no video", true},
  };
  for (const TextRow& row : texts) {
    const TextLabel& label = Text(row.node);
    EXPECT_EQ(label.text, row.text) << row.node;
    if (row.withFont) EXPECT_EQ(label.font, r.font) << row.node;
    else EXPECT_EQ(label.font, nullptr) << row.node << ": the stage caption keeps its authored font";
  }

  // Several nodes share one picture: both clear windows use the same header, and the retry picture
  // appears in three places.
  const std::vector<std::pair<std::string, SpriteHandle>> pictures = {
      {ui_ + "HintButton", r.hintButton},
      {ui_ + "MenuButton", r.menuButton},
      {ui_ + "GameClearWindow/Header", r.clearHeaderImage},
      {ui_ + "GameClearLastWindow/Header", r.clearHeaderImage},
      {ui_ + "GameClearWindow/RetryButton", r.rectangleRetryButton},
      {ui_ + "GameClearWindow/NextButton", r.nextStageButton},
      {ui_ + "GameClearWindow/OtherStageButton", r.otherStageButton},
      {ui_ + "GameOverWindow/Header", r.failHeaderImage},
      {ui_ + "GameOverWindow/RetryButton", r.rectangleRetryButton},
      {ui_ + "GameOverWindow/HintButton", r.rectangleHintButton},
      {ui_ + "MenuPanel/OtherStageButton", r.otherStageButton},
      {ui_ + "MenuPanel/RetryButton", r.rectangleRetryButton},
      {ui_ + "ReviewPanel/ReviewDialog", r.reviewDialog},
      {ui_ + "ReviewPanel/ReviewButton", r.reviewButton},
  };
  for (const auto& [node, sprite] : pictures) {
    // Picture gives null for a node without an image, so two nulls would match if this were not
    // checked.
    ASSERT_TRUE(sprite) << node;
    EXPECT_EQ(Picture(node), sprite) << node;
  }

  // The watch-video buttons only keep the pictures; the names cross over.
  auto* hintVideo = Get(ui_ + "HintPanel/HintVideoButton").GetComponent<TrovikEditor::RewardButton>();
  auto* answerVideo = Get(ui_ + "HintPanel/AnswerVideoButton").GetComponent<TrovikEditor::RewardButton>();
  ASSERT_NE(hintVideo, nullptr);
  ASSERT_NE(answerVideo, nullptr);
  // The field with Answer in its name holds the hint video button, and the one with HideAnswer
  // holds the answer video button. Swapping them to suit the names would put each picture on the
  // wrong button.
  EXPECT_EQ(ui->_watchVideoAnswerButton.get(), hintVideo);
  EXPECT_EQ(ui->_watchVideoHideAnswerButton.get(), answerVideo);
  EXPECT_EQ(hintVideo->normal, r.ViewHintVideoButton);
  EXPECT_EQ(answerVideo->normal, r.ViewAnswerVideoButton);
  // HintPanel is hidden at the start, so its buttons have not been redrawn. Localize has only
  // changed their normal picture, not the image on the node.
  EXPECT_NE(Picture(ui_ + "HintPanel/HintVideoButton"), r.ViewHintVideoButton) << "applied at the next redraw";
  // Showing the panel redraws both buttons, and the stored pictures reach their images without a
  // frame being stepped.
  Get(ui_ + "HintPanel").SetActive(true);
  EXPECT_EQ(Picture(ui_ + "HintPanel/HintVideoButton"), r.ViewHintVideoButton);
  EXPECT_EQ(Picture(ui_ + "HintPanel/AnswerVideoButton"), r.ViewAnswerVideoButton);
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, Localisation, ::testing::ValuesIn(kLanguages),
                         [](const auto& info) {
                           std::string name = info.param.code;
                           // Test names may hold only letters, digits and underscores, so zh-Hans
                           // becomes zhHans.
                           std::erase(name, '-');
                           return name;
                         });

using LocalisationEdges = LocalisationBase;

// A two-digit number shows that the whole number is appended: "[en] Stage " and 12 give "[en]
// Stage 12".
TEST_F(LocalisationEdges, TheStageCaptionIsTheResourceTextFollowedByTheStageNumber) {
  Open(platform::SystemLanguage::English);
  ui->Localize(Stage(12));
  EXPECT_EQ(Get("Canvas/UI/LevelText").text()->text, "[en] Stage 12");
}

// Korean has the highest index, 4, so it is the first to fall outside a short list.
TEST_F(LocalisationEdges, AStageRecordShortOfTheLanguageShowsNoHintInsteadOfReadingPastItsList) {
  Open(platform::SystemLanguage::Korean);  // language index 4
  LevelData data = Stage(1);
  // Two ways of being short: a list with entries 0 and 1 only, and one with none. Each leaves its
  // own label empty and logs its own warning.
  data._hintTexts = {"only ja", "only en"};
  data._answerTexts.clear();
  ui->Localize(data);
  EXPECT_EQ(Get("Canvas/UI/HintPanel/HintText").text()->text, "");
  EXPECT_EQ(Get("Canvas/UI/HintPanel/AnswerText").text()->text, "");
  EXPECT_TRUE(Log::Get().Contains(LogLevel::Warning, "Stage 1: _hintTexts has no entry for language 4"));
  EXPECT_TRUE(Log::Get().Contains(LogLevel::Warning, "Stage 1: _answerTexts has no entry for language 4"));
  EXPECT_EQ(Get("Canvas/UI/LevelText").text()->text, "[ko] Stage 1") << "the rest of the table still runs";
}

// --- the next-stage button on the last stage -----------------------------------------------

const trovik::HandlerBinding& OnlyBinding(const Button& button) {
  EXPECT_EQ(button.onClick.bindings().size(), 1u);
  return button.onClick.bindings().front();
}

TEST_F(LocalisationEdges, OnTheLastStageTheNextButtonShowsTheOtherStagesPictureAndLeadsToStageSelect) {
  Open(platform::SystemLanguage::English);
  // Stage numbers start at 1, so the number of the last stage equals the count.
  const int last = GameManager::Instance()->GetGameData().levelCount();
  // With a single stage, stage 1 would itself be the last and the tests that use it as an ordinary
  // stage would no longer hold.
  ASSERT_GE(last, 2) << "the bundled game has more than one stage";
  Node& next = Get("Canvas/UI/GameClearWindow/NextButton");
  auto* button = next.GetComponent<Button>();
  ASSERT_NE(button, nullptr);
  // Pins the authored binding first, so the change found below is known to come from Localize.
  EXPECT_EQ(OnlyBinding(*button).handler, "NextStage");

  ui->Localize(Stage(last));
  EXPECT_EQ(Picture("Canvas/UI/GameClearWindow/NextButton"), Resource().otherStageButton);
  // OnlyBinding also checks that there is exactly one binding. GameExit must therefore replace
  // NextStage; if it were added beside it, one press would run both.
  const HandlerBinding& exit = OnlyBinding(*button);
  EXPECT_EQ(exit.handler, "GameExit");
  // A binding made at run time must name the live component in the scene, or a press would have
  // nothing to call.
  EXPECT_EQ(exit.target.get(), Get("Canvas/LevelManager").GetComponent<TrovikEditor::LevelManager>());
  ASSERT_NE(exit.resolved, nullptr) << "the handler is resolved at once, as an authored binding is";
  EXPECT_EQ(exit.resolved->name, "GameExit");
}

// The counterpart of the test above: the rewiring must depend on the stage number and not happen
// on each call.
TEST_F(LocalisationEdges, BeforeTheLastStageTheNextButtonKeepsItsPictureAndBinding) {
  Open(platform::SystemLanguage::English);
  ui->Localize(Stage(1));
  EXPECT_EQ(Picture("Canvas/UI/GameClearWindow/NextButton"), Resource().nextStageButton);
  EXPECT_EQ(OnlyBinding(*Get("Canvas/UI/GameClearWindow/NextButton").GetComponent<Button>()).handler, "NextStage");
}

TEST_F(LocalisationEdges, AStagePlayedThroughTheControllerIsLocalisedAtItsStart) {
  Open(platform::SystemLanguage::Japanese);
  // Open has loaded the scene with index -1, which plays no stage. This second load lets the
  // controller start index 0, whose record carries stage number 1, and the test makes no call to
  // Localize itself.
  LoadGame(0);  // the first bundled stage
  EXPECT_EQ(Get("Canvas/UI/LevelText").text()->text, "[ja] Stage 1");
  EXPECT_EQ(Picture("Canvas/UI/MenuButton"), Resource().menuButton);
}

// The bundled languages point at the interface's own pictures, all of which exist.
TEST(BundledLanguages, EveryInterfacePictureOfEveryLanguageLoads) {
  // Only the bundled content is a root here. With the fixture laid over it, as in StartGame, its
  // language files would hide the bundled ones.
  ResourceStore store({TROVIK_CONTENT_DIR});
  for (const char* code : {"ja", "en", "zh-Hans", "zh-Hant", "ko"}) {
    // Cleared for each language so that a line found at the end belongs to the code being checked.
    Log::Get().Clear();
    auto r = TrovikEditor::LoadLocalizeResource(store, std::string("Languages/") + code + ".json");
    ASSERT_TRUE(r.has_value()) << code;
    for (const SpriteHandle& s : {r->menuButton, r->hintButton, r->rectangleRetryButton, r->rectangleHintButton,
                                  r->ViewHintVideoButton, r->ViewAnswerVideoButton, r->nextStageButton,
                                  r->otherStageButton, r->clearHeaderImage, r->failHeaderImage, r->reviewDialog,
                                  r->reviewButton})
      EXPECT_TRUE(s) << code;
    EXPECT_FALSE(r->noVideoText.empty()) << code;
    // Stricter than the checks above: even a resource that loads in full may not log a single line
    // on the way.
    EXPECT_TRUE(Log::Get().Lines().empty()) << code;
  }
}

}  // namespace
}  // namespace trovik::test
