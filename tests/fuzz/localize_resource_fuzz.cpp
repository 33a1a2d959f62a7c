// Language resources (Languages/*.json): texts, the font and the pictures.
#include "fuzz_support.h"
#include "shell/localize_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  trovik::fuzz::QuietLog();
  trovik::fuzz::WriteContent("Languages/Fuzz.json", data, size);
  (void)TrovikEditor::LoadLocalizeResource(trovik::fuzz::Store(), "Languages/Fuzz.json");
  return 0;
}
