// Outside links in the browser: http and https addresses open in a new tab
// (without a handle back to the game's page); anything else is refused.
#pragma once

#include <string>

#include "platform/open_link.h"

namespace trovik::web {

class WebOpenLink : public platform::OpenLink {
 public:
  bool Open(const std::string& address) override;
};

}  // namespace trovik::web
