/*
 * Turns one JSON record into a LocalizeResource. A small reader checks each key's type, copies
 * texts, loads fonts and pictures through the store, and logs what it can't use. Reading goes on
 * after a fault, so one run reports every faulty key it meets. Whether the record is kept is
 * decided only at the end, by its language number.
 */
#include "shell/localize_resource.h"

#include <fmt/format.h>

#include "engine/log.h"

namespace TrovikEditor {

namespace {

// Holds references to the record, the path and the store, so it must not outlive the call that
// made it.
struct Reader {
  const nlohmann::json& j;
  const std::string& path;
  trovik::ResourceStore& store;
  // Goes false at the first fault and stays so; by itself it does not refuse the record.
  bool ok = true;

  void Fail(const char* key, const char* what) {
    trovik::debug::LogError(fmt::format("Language resource \"{}\": {}: {}", path, key, what));
    ok = false;
  }
  void Text(const char* key, std::string& out) {
    auto it = j.find(key);
    // Absent and null are both allowed and leave the field as it was, without an error line.
    if (it == j.end() || it->is_null()) return;
    if (!it->is_string()) return Fail(key, "expected a string");
    out = it->get<std::string>();
  }
  template <class Handle, class Load>
  void Asset(const char* key, Handle& out, Load load) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if (!it->is_string()) return Fail(key, "expected a resource path");
    const std::string p = it->get<std::string>();
    // An empty path means no asset and is not a fault.
    if (p.empty()) return;
    out = load(p);
    // The field has already taken the null handle here, so code using it must allow for null.
    if (!out) Fail(key, "the resource could not be loaded");
  }
  void Sprite(const char* key, trovik::SpriteHandle& out) {
    Asset(key, out, [&](const std::string& p) { return store.LoadSprite(p); });
  }
};

}  // namespace

std::optional<LocalizeResource> LoadLocalizeResource(trovik::ResourceStore& store, const std::string& path) {
  auto record = store.LoadRecord(path);
  if (!record) return std::nullopt;
  const auto& j = record->json;
  if (!j.is_object()) {
    trovik::debug::LogError(fmt::format("Language resource \"{}\": expected a JSON object", path));
    return std::nullopt;
  }
  LocalizeResource r;
  Reader in{j, path, store};
  if (auto it = j.find("localizeTarget"); it == j.end()) {
    in.Fail("localizeTarget", "missing; every language resource names its language");
  } else if (!it->is_number_integer() || !IsLocalizeTarget(it->get<std::int64_t>())) {
    // With five languages, 4 passes and 5 is refused; 2.0 is refused too, being stored as a
    // floating-point number.
    in.Fail("localizeTarget", "expected a language number 0 to 4");
  } else {
    r.localizeTarget = static_cast<LocalizeTarget>(it->get<int>());
  }
  in.Asset("font", r.font, [&](const std::string& p) { return store.LoadFont(p); });
  in.Text("stageText", r.stageText);
  in.Text("itemGetText", r.itemGetText);
  in.Text("failLoadText", r.failLoadText);
  in.Text("review1Text", r.review1Text);
  in.Text("review2Text", r.review2Text);
  in.Text("reviewYesText", r.reviewYesText);
  in.Text("reviewNoText", r.reviewNoText);
  in.Text("tutorial1Text", r.tutorial1Text);
  in.Text("tutorial2Text", r.tutorial2Text);
  in.Text("connectionError", r.connectionError);
  in.Text("toQuellinText", r.toQuellinText);
  in.Text("lastReviewText", r.lastReviewText);
  in.Text("noVideoText", r.noVideoText);
  in.Sprite("titleLogoImage", r.titleLogoImage);
  in.Sprite("menuButton", r.menuButton);
  in.Sprite("hintButton", r.hintButton);
  in.Sprite("rectangleRetryButton", r.rectangleRetryButton);
  in.Sprite("rectangleHintButton", r.rectangleHintButton);
  in.Sprite("ViewHintVideoButton", r.ViewHintVideoButton);
  in.Sprite("ViewAnswerVideoButton", r.ViewAnswerVideoButton);
  in.Sprite("nextStageButton", r.nextStageButton);
  in.Sprite("otherStageButton", r.otherStageButton);
  in.Sprite("clearHeaderImage", r.clearHeaderImage);
  in.Sprite("failHeaderImage", r.failHeaderImage);
  in.Sprite("reviewDialog", r.reviewDialog);
  in.Sprite("reviewButton", r.reviewButton);
  // A missing picture or font is reported but does not take the language away:
  // the texts still serve. Only a record without a usable language is refused.
  if (!in.ok && !(j.contains("localizeTarget") && j["localizeTarget"].is_number_integer() &&
                  IsLocalizeTarget(j["localizeTarget"].get<std::int64_t>())))
    return std::nullopt;
  // For example, localizeTarget 2 with a font that fails to load comes back with a null font,
  // while localizeTarget 7 gives none even if all else loads.
  return r;
}

}  // namespace TrovikEditor
