#pragma once
// Whether another app is installed on the device, asked by its package name. Only Android
// answers such questions; this build has no device to ask, so the simulator pretending to be
// Android reads the answer from the settings list "installedApps" (package names), for demos.
#include <string>

namespace platform {
class Runtime;
}

namespace platform::services {

class InstalledApps {
 public:
  explicit InstalledApps(Runtime& rt) : rt_(rt) {}
  // True only on Android in the simulator for a package that "installedApps" names; false
  // elsewhere, for an empty name, and when the setting is not a list of texts (logged once).
  bool isInstalled(const std::string& packageName) const;

 private:
  Runtime& rt_;
  mutable bool warned_ = false;
};

}  // namespace platform::services
