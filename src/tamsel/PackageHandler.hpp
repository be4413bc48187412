#pragma once
// tamsel.PackageHandler: the run's list of content packages. Built once at the first load from
// the resource lists assets/packages/bundledPackagesConfig.json (packages in the resource
// folder) and assets/packages/remotePackagesConfig.json (per platform, packages offered for
// download) and from packages.json (application support), the list as saved at the previous
// suspend or exit. Saved (atomically) on every "applicationSuspend" and "applicationExit".
// Log tag "PACKAGE MANAGER".
//
// A package record is a map: id, name, bundled, downloaded, url, compressed and any further
// fields, plus the derived thumbnailDirectory and directory ("resource" or "documents"),
// assetsPath and assetsPathDot. A record whose id is not a plain file name (it names the
// package's folder and download) is dropped with an error line. A downloaded package is
// stored under its id in the documents folder; a compressed one is unpacked there, so its
// archive holds the folder assets/packages/<id>/.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/events.hpp"
#include "platform/files.hpp"
#include "platform/json.hpp"
#include "platform/run.hpp"

namespace tamsel {

class PackageHandler {
 public:
  using OnProgress = std::function<void(double fraction)>;
  using OnComplete = std::function<void(const platform::Json& record, bool success)>;

  explicit PackageHandler(platform::Run& run);
  ~PackageHandler();
  PackageHandler(const PackageHandler&) = delete;
  PackageHandler& operator=(const PackageHandler&) = delete;

  // The package list itself (a JSON array of records), not a copy.
  platform::Json& getPackages();
  // The only record when the list holds exactly one, else the record of the current id;
  // nullptr when there is none.
  platform::Json* getCurrentPackage();
  void setCurrentPackage(const std::string& id);
  // "assets/packages/<id>" and the folder that holds it (resource when bundled, else
  // documents); no value when no record has that id.
  std::optional<std::pair<std::string, platform::Folder>> getPathToPackage(const std::string& id);
  // Downloads the package (its url, into the documents folder under its id, unpacked when
  // compressed); success marks it downloaded. Unknown id: nothing happens, no callback.
  void download(const std::string& id, OnProgress onProgress = {}, OnComplete onComplete = {});
  // Cancels the downloader's current request.
  void cancelDownload();
  // The current package's assets/packages/<id>/particlesConfig.json, or no value.
  std::optional<platform::Json> getCurrentRewardConfig();
  // Writes the list to packages.json; false (with an error line) when it could not, or when
  // the resource list was missing (then the saved list is kept for a later run).
  bool save();

 private:
  platform::Json* find(const std::string& id);

  platform::Run& run_;
  platform::Json packages_ = platform::Json::array();
  std::string currentId_;
  bool built_ = false;
  platform::ListenerId listener_ = 0;
};

}  // namespace tamsel
