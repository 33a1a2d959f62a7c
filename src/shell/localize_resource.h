// Everything language-dependent for one language: the font, the interface texts
// and the text-bearing pictures.
#pragma once

#include <optional>
#include <string>

#include "engine/resources.h"
#include "shell/localize_target.h"

namespace TrovikEditor {

struct LocalizeResource {
  LocalizeTarget localizeTarget = LocalizeTarget::日本;
  trovik::FontHandle font;
  std::string stageText;
  std::string itemGetText;
  std::string failLoadText;
  std::string review1Text;
  std::string review2Text;
  std::string reviewYesText;
  std::string reviewNoText;
  std::string tutorial1Text;
  std::string tutorial2Text;
  std::string connectionError;
  std::string toQuellinText;
  std::string lastReviewText;
  std::string noVideoText;  // shown when a watch-video button finds no video ready
  trovik::SpriteHandle titleLogoImage;
  trovik::SpriteHandle menuButton;
  trovik::SpriteHandle hintButton;
  trovik::SpriteHandle rectangleRetryButton;
  trovik::SpriteHandle rectangleHintButton;
  trovik::SpriteHandle ViewHintVideoButton;
  trovik::SpriteHandle ViewAnswerVideoButton;
  trovik::SpriteHandle nextStageButton;
  trovik::SpriteHandle otherStageButton;
  trovik::SpriteHandle clearHeaderImage;
  trovik::SpriteHandle failHeaderImage;
  trovik::SpriteHandle reviewDialog;
  trovik::SpriteHandle reviewButton;
};

// Reads a language resource record. Keys are the field names; a missing key
// keeps the empty value. None, with an error line naming the file and field,
// when the record is unusable (not an object, a wrong type, an unknown language).
std::optional<LocalizeResource> LoadLocalizeResource(trovik::ResourceStore& store, const std::string& path);

}  // namespace TrovikEditor
