// Opening an outside address (a web page, a store page) in the device's
// browser or store app. The address is handed over as one argument, never
// through a shell, so nothing in it can run as a command.
#pragma once

#include <string>

namespace trovik::platform {

class OpenLink {
 public:
  virtual ~OpenLink() = default;
  // False when the device could not hand the address on.
  virtual bool Open(const std::string& address) = 0;
};

}  // namespace trovik::platform
