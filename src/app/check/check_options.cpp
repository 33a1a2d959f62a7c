/*
 * Builds a CLI11 parser with one subcommand per entry of Commands() and turns the arguments into a
 * CheckOptions. The subcommands bind their options to the same variables, which works because
 * exactly one subcommand is accepted. Content roots and the SVG path are gathered as plain strings
 * and moved into the context once parsing has succeeded.
 */
#include "app/check/check_options.h"

#include <CLI/CLI.hpp>

namespace trovik::check {

std::optional<CheckOptions> ParseCheckOptions(int argc, char** argv, std::string& error, std::string& help) {
  CheckOptions o;
  std::vector<std::string> roots;
  std::string svg;
  CLI::App app{"trovik-check: validate, solve, prove or explain stages"};
  app.require_subcommand(1);
  app.add_option("--content", roots, "a content root; several are searched in order (default: the bundled content)")
      ->check(CLI::ExistingDirectory);
  std::vector<CLI::App*> subcommands;
  for (const auto& command : Commands()) {
    CLI::App* sub = app.add_subcommand(std::string(command.name), std::string(command.summary));
    // Lets --content stand after the command name too: an option the subcommand does not know is
    // passed up to the app.
    sub->fallthrough();
    sub->add_flag("--json", o.context.json, "one JSON object per stage per line");
    sub->add_option("--budget-states", o.context.budgetStates, "most states a search may explore")
        ->check(CLI::PositiveNumber);
    sub->add_option("--budget-seconds", o.context.budgetSeconds, "most seconds a search may take per stage")
        ->check(CLI::PositiveNumber);
    if (command.name == "explain") sub->add_option("--svg", svg, "draw the puzzle graph into this SVG file");
    sub->add_option("STAGE", o.stages,
                    "a zero-based stage index, a stage file or content path, a content root, or all")
        ->required();
    subcommands.push_back(sub);
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    help = app.help();
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    error = e.what();
    // A failure leaves a text in error, which tells it apart from --help, where only help is
    // written.
    if (error.empty()) error = "bad arguments (see --help)";
    return std::nullopt;
  }
  // subcommands[i] was made from Commands()[i], so the index leads back to the command.
  for (size_t i = 0; i < subcommands.size(); ++i)
    if (subcommands[i]->parsed()) o.command = &Commands()[i];
  if (!o.command) {
    error = "no command given";
    return std::nullopt;
  }
  for (const auto& r : roots) o.context.contentRoots.emplace_back(r);
  if (!svg.empty()) o.context.svgFile = svg;
  return o;
}

}  // namespace trovik::check
