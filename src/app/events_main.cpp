// trovik-events: prints the per-stage report of a data directory's event store
// and, with --svg, draws its stage funnel. Exit status: 0 done, 1 no readable
// store there (or the picture could not be written), 2 bad arguments.
#include <fstream>
#include <iostream>

#include "app/events/event_report.h"
#include "app/events/events_options.h"
#include "backends/event_store/event_store.h"

int main(int argc, char** argv) {
  std::string error, help;
  const auto options = trovik::events::ParseEventsOptions(argc, argv, error, help);
  if (!options) {
    if (!help.empty()) {
      std::cout << help;
      return 0;
    }
    std::cerr << "trovik-events: " << error << "\n";
    return 2;
  }
  std::vector<trovik::events::StoredEvent> events;
  if (!trovik::events::ReadEventStore(options->dataDir, &events, &error)) {
    std::cerr << "trovik-events: " << error << "\n";
    return 1;
  }
  const trovik::events::EventReport report = trovik::events::BuildReport(events);
  std::cout << trovik::events::FormatReportTable(report);
  if (options->svgFile) {
    std::ofstream svg(*options->svgFile, std::ios::binary | std::ios::trunc);
    svg << trovik::events::FormatReportSvg(report);
    svg.close();
    if (!svg) {
      std::cerr << "trovik-events: cannot write " << options->svgFile->string() << "\n";
      return 1;
    }
  }
  return 0;
}
