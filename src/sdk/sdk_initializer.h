// The base of the per-SDK initialisers: one authored asset per outside SDK,
// kept under the resource path "Initialize", that starts its SDK and turns the
// user's consent into that SDK's own privacy switches.
#pragma once

#include <string>
#include <utility>

#include "engine/task.h"

namespace Veltmor::SDKManagement::Runtime {

class SDKInitializer {
 public:
  explicit SDKInitializer(std::string name) : name_(std::move(name)) {}
  virtual ~SDKInitializer() = default;

  // Starts the SDK and applies the opt-in flag; the task completes when the
  // SDK counts as started. A task that fails (an exception leaving it) is
  // reported by the start-up sequence, which goes on.
  virtual trovik::Task<void> Initialize(bool isOptIn) = 0;
  virtual void OptIn() = 0;
  virtual void OptOut() = 0;
  // The vendor's id in the additional-consent provider list; -1 for none.
  virtual int GetATPID() const { return -1; }

  // The asset's name, as log lines show it.
  const std::string& name() const { return name_; }
  std::string ToString() const { return name_; }

 private:
  std::string name_;
};

}  // namespace Veltmor::SDKManagement::Runtime
