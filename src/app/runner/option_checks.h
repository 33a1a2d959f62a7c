// Command-line pieces the headless runner and the game window share: the
// parse itself, the content roots, the safe-area insets and the start scene.
// Each check returns the message for standard error, empty when all is well.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace trovik::runner {

// Runs `app` over argv. False on --help (with `help` filled) and on a bad
// command line (with `error` filled); true when the options are ready to use.
bool ParseCommandLine(CLI::App& app, int argc, char** argv, std::string& error, std::string& help);

// Every content root must be a directory.
std::string CheckContentRoots(const std::vector<std::filesystem::path>& roots);

struct Insets {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// "LEFT,RIGHT,TOP,BOTTOM": four non-negative numbers and nothing after them,
// leaving some of a width x height area between each opposite pair. None
// otherwise; the caller words the message for its own area.
std::optional<Insets> ParseSafeAreaInsets(const std::string& text, float width, float height);

// Where a run begins: "boot" or a scene name.
std::string CheckStartScene(const std::string& start);

// --- the SDK layer's test providers ------------------------------------------
// Where the ad-mediation SDK's consent flow places the user (its reported
// values: 1, 2, 0).
enum class ConsentGeo { Unknown = 0, Consent = 1, Elsewhere = 2 };
// What an initialiser does wrong on purpose: raises, or never reports back.
enum class SdkFault { Throw, Silent };

// The five SDK options as given on the command line, before they are checked.
struct SdkOptionTexts {
  std::string geo, consent, adFill, sdkFault;
  bool devBuild = false;
  bool release = false;
};

struct SdkLaunchOptions {
  ConsentGeo geo = ConsentGeo::Elsewhere;
  // Answers stored by an earlier launch, by provider id (1301, 2822, ...).
  std::map<int, bool> consent;
  // Per ad format ("banner", "mrec", "interstitial", "rewarded"): 0 loads
  // fill, anything else is the load error code every load of it returns.
  std::map<std::string, int> adFill;
  // Formats whose loads fill but whose shows fail to display ("nodisplay").
  std::set<std::string> displayFailure;
  // Per initialiser name.
  std::map<std::string, SdkFault> faults;
  // Whether the test analytics keep their events in the event store; the
  // stage checker, which starts a stage thousands of times, keeps none.
  bool storeEvents = true;
};

// Adds --geo, --consent, --dev-build, --ad-fill and --sdk-fault to `app`,
// filling `texts` (--release is each tool's own, also filled into `texts`).
void AddSdkOptions(CLI::App& app, SdkOptionTexts& texts);
// Checks the texts; "" with `out` filled, else the message.
std::string ReadSdkOptions(const SdkOptionTexts& texts, SdkLaunchOptions& out);

// "consent", "elsewhere" or "unknown".
std::optional<ConsentGeo> ParseConsentGeo(const std::string& text);
// "ID=yes|no[,ID=yes|no]...": provider ids (whole numbers from 1) with an
// answer each, an id at most once. "" when good, else what is wrong.
std::string ParseConsentAnswers(const std::string& text, std::map<int, bool>& out);
// "FORMAT=fill|nodisplay|CODE[,...]", FORMAT one of banner, mrec,
// interstitial, rewarded; CODE a non-zero whole number (204, -1009, ...);
// nodisplay: loads fill, every show fails to display (into `noDisplay`).
std::string ParseAdFill(const std::string& text, std::map<std::string, int>& out, std::set<std::string>& noDisplay);
// "NAME=throw|silent[,...]", NAME an initialiser's name (letters, digits, _ . -).
std::string ParseSdkFaults(const std::string& text, std::map<std::string, SdkFault>& out);

}  // namespace trovik::runner
