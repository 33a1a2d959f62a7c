// The test SDKs' state: the consent dialog and each ad format.
#include "app/runner/runner_session.h"
#include "shell/debug_options.h"

namespace trovik::runner {

namespace {

// lastError is present for every format and null when there is none, so a reader can tell "no
// error" from a missing member.
RunnerSession::StateJson FormatJson(const testsdk::AdFormatState& a) {
  RunnerSession::StateJson j = {{"loaded", a.loaded}, {"showing", a.showing}};
  // Both arms are wrapped in StateJson because the conditional operator needs one common type for
  // a value and a null.
  j["lastError"] = a.lastError ? RunnerSession::StateJson(*a.lastError) : RunnerSession::StateJson(nullptr);
  return j;
}

}  // namespace

// Registers a callback and reads nothing yet. The values are taken from the session passed in when
// the section runs, so each dump shows the state of that moment.
void AddSdkDumpSections(RunnerSession& session) {
  session.AddDumpSection([](RunnerSession& s, RunnerSession::StateJson& j) {
    auto& sdks = s.testSdks();
    j["consentDialog"] = sdks.consentDialogShown();
    RunnerSession::StateJson ads = RunnerSession::StateJson::object();
    for (testsdk::AdFormat format : testsdk::kAdFormats) {
      RunnerSession::StateJson f = FormatJson(sdks.adState(format));
      // Whether the banner strip or the MREC is drawn on screen now.
      if (format == testsdk::AdFormat::Banner) f["visible"] = s.engine().FindVisible("TestBanner") != nullptr;
      // Only these two formats get a "visible" member; the others carry just loaded, showing and
      // lastError.
      if (format == testsdk::AdFormat::MRec) f["visible"] = s.engine().FindVisible("TestMRec") != nullptr;
      ads[testsdk::FormatName(format)] = std::move(f);
    }
    j["ads"] = std::move(ads);
    // The panel may not have been made. Its members then fall back to false or 0, while the
    // switches and cleared stage come from DebugOptions either way.
    const DebugPanel* panel = s.madeDebugPanel();
    j["debugPanel"] = {{"open", panel && panel->open()},
                       {"adsSwitch", TrovikEditor::DebugOptions::AdsEnabled},
                       {"trackingSwitch", TrovikEditor::DebugOptions::TrackingEnabled},
                       {"clearedStage", TrovikEditor::DebugOptions::ClearedStage()},
                       {"chosenStage", panel ? panel->chosenStage() : 0},
                       {"mediationScreen", panel && panel->mediationScreenShown()},
                       {"tapBounds", panel && panel->tapBoundsShown()}};
  });
}

}  // namespace trovik::runner
