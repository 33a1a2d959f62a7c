/*
 * Turns launch options from raw text into checked values and reports a bad one as a message
 * instead of printing it. The SDK options pass through two stages: AddSdkOptions ties them to
 * plain strings that ParseCommandLine fills, then ReadSdkOptions hands each non-empty string to
 * its parser and puts the option's name before any message. The list parsers share one splitter,
 * collect into locals and move the result out only when the whole text has passed, so a failed
 * call leaves the caller's output as it was.
 */
#include "app/runner/option_checks.h"

#include <cctype>
#include <charconv>
#include <cstdio>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "shell/scene_id.h"

namespace trovik::runner {

bool ParseCommandLine(CLI::App& app, int argc, char** argv, std::string& error, std::string& help) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // CLI11 derives CallForHelp from ParseError, so this handler has to stay above the general
    // one; below it, --help would end up in `error`.
    help = app.help();
    return false;
  } catch (const CLI::ParseError& e) {
    error = e.what();
    return false;
  }
  return true;
}

std::string CheckContentRoots(const std::vector<std::filesystem::path>& roots) {
  for (const auto& root : roots) {
    std::error_code ec;
    // With the error_code overload a missing or unreadable path yields false instead of an
    // exception, so it gets the same message as a plain file. The first bad root ends the check;
    // an empty list passes.
    if (!std::filesystem::is_directory(root, ec)) return fmt::format("--content: \"{}\" is not a directory", root.string());
  }
  return {};
}

std::optional<Insets> ParseSafeAreaInsets(const std::string& text, float width, float height) {
  Insets in;
  char extra;
  // The final %c is there to catch leftovers: "10,10,40,20" converts four fields and passes,
  // "10,10,40,20px" converts a fifth and is refused.
  if (std::sscanf(text.c_str(), "%f,%f,%f,%f%c", &in.left, &in.right, &in.top, &in.bottom, &extra) != 4)
    return std::nullopt;
  // Written as "at least zero" so that a "nan" the scan accepts fails too.
  const auto atLeastZero = [](float v) { return v >= 0; };
  if (!atLeastZero(in.left) || !atLeastZero(in.right) || !atLeastZero(in.top) || !atLeastZero(in.bottom))
    return std::nullopt;
  // At a width of 720, insets of 360 and 360 are refused because nothing would remain, while 360
  // and 359 pass. An "inf" gets past the sign test and, for a finite area, is stopped here.
  if (in.left + in.right >= width || in.top + in.bottom >= height) return std::nullopt;
  return in;
}

std::string CheckStartScene(const std::string& start) {
  if (start == "boot" || TrovikEditor::SceneIDFromName(start)) return {};
  return fmt::format("--start: expected boot or a scene name (Title, Opening, Load, Select, Game, Ending, "
                     "LastStageOpening, LastStageOpening2, Ending2), got \"{}\"",
                     start);
}

namespace {

// Splits "A=B,C=D" into pairs; false when a part has no "=" or an empty side.
bool SplitPairs(const std::string& text, std::vector<std::pair<std::string, std::string>>& out) {
  if (text.empty()) return false;
  size_t from = 0;
  while (true) {
    const size_t comma = text.find(',', from);
    const std::string part = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    // Only the first "=" splits, so "a=b=c" becomes "a" and "b=c" and the caller judges the value.
    // A trailing comma leaves an empty last part, which has no "=" and fails. `out` may then
    // already hold earlier pairs.
    const size_t eq = part.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == part.size()) return false;
    out.emplace_back(part.substr(0, eq), part.substr(eq + 1));
    if (comma == std::string::npos) return true;
    from = comma + 1;
  }
}

bool ParseWholeNumber(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // Both tests are needed: ec reports a missing number or one too big for int, while "12x"
  // converts well but stops before the end. In that last case `out` has been written although the
  // result is false.
  return ec == std::errc() && ptr == end;
}

}  // namespace

std::optional<ConsentGeo> ParseConsentGeo(const std::string& text) {
  if (text == "consent") return ConsentGeo::Consent;
  if (text == "elsewhere") return ConsentGeo::Elsewhere;
  if (text == "unknown") return ConsentGeo::Unknown;
  return std::nullopt;
}

std::string ParseConsentAnswers(const std::string& text, std::map<int, bool>& out) {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (!SplitPairs(text, pairs)) return "expected ID=yes|no[,ID=yes|no]...";
  std::map<int, bool> answers;
  for (const auto& [idText, answer] : pairs) {
    int id = 0;
    if (!ParseWholeNumber(idText, id) || id < 1) return fmt::format("\"{}\" is not a provider id (a whole number from 1)", idText);
    if (answer != "yes" && answer != "no") return fmt::format("the answer for {} is yes or no, not \"{}\"", id, answer);
    // Repeats are found by number, not by spelling: "7=yes,07=no" yields the key 7 twice and the
    // second emplace is refused.
    if (!answers.emplace(id, answer == "yes").second) return fmt::format("provider {} is answered twice", id);
  }
  out = std::move(answers);
  return {};
}

std::string ParseAdFill(const std::string& text, std::map<std::string, int>& out, std::set<std::string>& noDisplay) {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (!SplitPairs(text, pairs)) return "expected FORMAT=fill|nodisplay|CODE[,...]";
  std::map<std::string, int> fill;
  std::set<std::string> failing;
  for (const auto& [format, value] : pairs) {
    if (format != "banner" && format != "mrec" && format != "interstitial" && format != "rewarded")
      return fmt::format("the format is banner, mrec, interstitial or rewarded, not \"{}\"", format);
    // Stays 0 for both fill and nodisplay, so "banner=nodisplay,rewarded=204" gives banner 0 and
    // rewarded 204, with banner also in `failing`. A typed 0 is refused because it would read as a
    // fill.
    int code = 0;
    if (value == "nodisplay") failing.insert(format);
    else if (value != "fill" && (!ParseWholeNumber(value, code) || code == 0))
      return fmt::format("{}: expected fill, nodisplay or a non-zero load error code such as 204 or -1009, got \"{}\"",
                         format, value);
    if (!fill.emplace(format, code).second) return fmt::format("{} is given twice", format);
  }
  out = std::move(fill);
  noDisplay = std::move(failing);
  return {};
}

std::string ParseSdkFaults(const std::string& text, std::map<std::string, SdkFault>& out) {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (!SplitPairs(text, pairs)) return "expected NAME=throw|silent[,...]";
  std::map<std::string, SdkFault> faults;
  for (const auto& [name, kind] : pairs) {
    // The unsigned type matters: std::isalnum is undefined for negative values, which a plain char
    // can hold for non-ASCII bytes.
    for (unsigned char c : name)
      if (!std::isalnum(c) && c != '_' && c != '.' && c != '-')
        return fmt::format("\"{}\" is not an initialiser name (letters, digits, _ . -)", name);
    if (kind != "throw" && kind != "silent") return fmt::format("{}: expected throw or silent, got \"{}\"", name, kind);
    if (!faults.emplace(name, kind == "throw" ? SdkFault::Throw : SdkFault::Silent).second)
      return fmt::format("{} is given twice", name);
  }
  out = std::move(faults);
  return {};
}

// The options keep references to the members of `t`, so `t` must outlive the parse of `app`.
void AddSdkOptions(CLI::App& app, SdkOptionTexts& t) {
  // An empty value would read as "not given".
  const CLI::Validator given([](std::string& v) { return v.empty() ? std::string("a value is needed") : std::string(); },
                             "");
  app.add_option("--geo", t.geo, "consent-flow user geography of the test ad-mediation SDK: consent, elsewhere "
                                 "(default) or unknown")
      ->check(given);
  app.add_option("--consent", t.consent, "consent answers stored by an earlier launch: ID=yes|no[,ID=yes|no]... "
                                         "(e.g. 1301=yes,2822=no)")
      ->check(given);
  app.add_flag("--dev-build", t.devBuild, "report a development build (the default; opposite of --release)");
  app.add_option("--ad-fill", t.adFill, "what loads of an ad format return: FORMAT=fill|nodisplay|CODE[,...], FORMAT "
                                        "banner, mrec, interstitial or rewarded, CODE a load error code, nodisplay: "
                                        "loads fill and shows fail to display (default fill)")
      ->check(given);
  app.add_option("--sdk-fault", t.sdkFault, "make an initialiser fail: NAME=throw|silent[,...] (throw: it raises; "
                                            "silent: it never reports back)")
      ->check(given);
}

std::string ReadSdkOptions(const SdkOptionTexts& t, SdkLaunchOptions& out) {
  if (t.devBuild && t.release) return "--dev-build and --release exclude each other";
  // Starting from a fresh value leaves every option not given at its default. The final move
  // replaces `out` whole, storeEvents included, so a caller wanting that one off has to set it
  // after this call.
  SdkLaunchOptions o;
  if (!t.geo.empty()) {
    const auto geo = ParseConsentGeo(t.geo);
    if (!geo) return fmt::format("--geo: expected consent, elsewhere or unknown, got \"{}\"", t.geo);
    o.geo = *geo;
  }
  if (!t.consent.empty())
    if (auto e = ParseConsentAnswers(t.consent, o.consent); !e.empty()) return "--consent: " + e;
  if (!t.adFill.empty())
    if (auto e = ParseAdFill(t.adFill, o.adFill, o.displayFailure); !e.empty()) return "--ad-fill: " + e;
  if (!t.sdkFault.empty())
    if (auto e = ParseSdkFaults(t.sdkFault, o.faults); !e.empty()) return "--sdk-fault: " + e;
  out = std::move(o);
  return {};
}

}  // namespace trovik::runner
