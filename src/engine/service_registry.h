// Outside services by interface type: the store-review flow, the open-link
// facility, the analytics and attribution SDKs. A backend provides what it has;
// the game asks for an interface and copes with its absence.
#pragma once

#include <map>
#include <memory>
#include <typeindex>

namespace trovik {

class ServiceRegistry {
 public:
  template <class Interface>
  void Provide(std::shared_ptr<Interface> service) {
    services_[std::type_index(typeid(Interface))] = std::move(service);
  }
  // The service provided for this interface, or null.
  template <class Interface>
  Interface* Get() const {
    auto it = services_.find(std::type_index(typeid(Interface)));
    return it == services_.end() ? nullptr : static_cast<Interface*>(it->second.get());
  }

 private:
  std::map<std::type_index, std::shared_ptr<void>> services_;
};

}  // namespace trovik
