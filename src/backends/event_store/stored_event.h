// One analytics event as the event store keeps it: which outside SDK took it,
// what kind of event it is, its name and values, and where and when it was sent.
#pragma once

#include <cstdint>
#include <string>

namespace trovik::events {

// The outside SDKs whose events are stored (`StoredEvent::sdk`).
namespace sdk {
inline constexpr const char* ProgressionAnalytics = "ProgressionAnalytics";  // progression, design and ad events
inline constexpr const char* Attribution = "Attribution";    // custom events and the ad-revenue reports
inline constexpr const char* AdRevenue = "AdRevenue";        // the ad-mediation SDK's paid impressions
inline constexpr const char* AppAnalytics = "AppAnalytics";  // any other analytics receiver
}  // namespace sdk

// What kind of event it is (`StoredEvent::kind`).
namespace kind {
inline constexpr const char* Progression = "progression";  // status = 1 start, 2 complete, 3 fail
inline constexpr const char* Design = "design";            // name = the design event id
inline constexpr const char* Ad = "ad";                    // status = ad action code
inline constexpr const char* Revenue = "revenue";          // value = revenue
inline constexpr const char* Custom = "custom";            // name = the custom event name
}  // namespace kind

// Progression status codes as the progression-analytics SDK numbers them.
inline constexpr int kStatusStart = 1;
inline constexpr int kStatusComplete = 2;
inline constexpr int kStatusFail = 3;

struct StoredEvent {
  std::string sdk;
  std::string kind;
  std::string name;          // "stage7", "RandomStage_0", "ViewHint:Stage007", ...
  std::int64_t status = 0;   // progression status, ad action, ...; 0 when none
  double value = 0;          // revenue or duration; any double, NaN and infinities included
  std::string fields = "{}";  // the other fields as one JSON object text, stored as given
  // The progression name in play when the event was sent ("stage7",
  // "RandomStage_2"); "" = unknown. Append fills it in when left empty.
  std::string stage;
  std::string session;           // Append fills in the store's session id when empty
  std::int64_t sequence = 0;     // assigned by Append: 1, 2, ... over every session of the store
  std::int64_t wallTimeMs = 0;   // milliseconds since 1970 UTC; Append fills in now when 0

  friend bool operator==(const StoredEvent&, const StoredEvent&) = default;
};

}  // namespace trovik::events
