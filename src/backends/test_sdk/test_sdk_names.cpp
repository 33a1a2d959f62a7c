/*
 * Converts between the text used for test settings and the ad format, ad fill and fault enums;
 * unknown text gives nullopt.
 */
#include <charconv>

#include "backends/test_sdk/test_sdks.h"

namespace trovik::testsdk {

const char* FormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::MRec: return "mrec";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
  }
  return "?";
}

// Compares with FormatName so both directions share one spelling; matching is exact and
// case-sensitive.
std::optional<AdFormat> ParseAdFormat(std::string_view name) {
  for (AdFormat f : kAdFormats)
    if (name == FormatName(f)) return f;
  return std::nullopt;
}

std::optional<AdFill> ParseAdFill(std::string_view text) {
  if (text == "fill") return AdFill::Fill();
  int code = 0;
  const char* end = text.data() + text.size();
  // The whole text must be a number: "204x" stops at the x and is refused, while "-1" passes.
  auto [ptr, ec] = std::from_chars(text.data(), end, code);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return AdFill::Error(code);
}

std::optional<SdkFault> ParseSdkFault(std::string_view text) {
  if (text == "throw") return SdkFault::Throw;
  if (text == "silent") return SdkFault::Silent;
  return std::nullopt;
}

}  // namespace trovik::testsdk
