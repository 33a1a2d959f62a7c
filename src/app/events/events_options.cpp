/*
 * Turns the command line into an options struct, or into help text or an error message, leaving
 * the output and the exit status to the caller.
 */
#include "app/events/events_options.h"

#include <CLI/CLI.hpp>

namespace trovik::events {

std::optional<EventsOptions> ParseEventsOptions(int argc, char** argv, std::string& error, std::string& help) {
  EventsOptions o;
  std::string dataDir, svg;
  CLI::App app{"trovik-events: per-stage report of the analytics events stored in a data directory"};
  app.add_option("DATA_DIR", dataDir, "the private data directory holding events.sqlite3")->required();
  app.add_option("--svg", svg, "also draw the stage funnel into this SVG file");
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    help = app.help();
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    error = e.what();
    return std::nullopt;
  }
  if (dataDir.empty()) {
    error = "DATA_DIR is empty";
    return std::nullopt;
  }
  o.dataDir = dataDir;
  // The count tells an absent option, which leaves svgFile unset, from one given an empty value,
  // which is an error.
  if (app.count("--svg")) {
    if (svg.empty()) {
      error = "--svg needs a file name";
      return std::nullopt;
    }
    o.svgFile = svg;
  }
  return o;
}

}  // namespace trovik::events
