/*
 * Looks a package name up in the run's settings, which are read again on each call, and does so
 * only under a simulated Android profile.
 */
#include "platform/services/installed_apps.hpp"

#include "platform/runtime.hpp"

namespace platform::services {

bool InstalledApps::isInstalled(const std::string& packageName) const {
  const auto& p = rt_.system().profile();
  if (packageName.empty() || p.platformName != "Android" || p.environment != "simulator") return false;
  const Json* list = member(rt_.settings(), "installedApps");
  if (!list) return false;
  if (!list->is_array()) {
    if (!warned_) rt_.console("settings: \"installedApps\" is not a list of package names");
    warned_ = true;
    return false;
  }
  // Entries that are not strings are skipped; names must match exactly.
  for (const auto& v : *list)
    if (v.is_string() && v.get<std::string>() == packageName) return true;
  return false;
}

}  // namespace platform::services
