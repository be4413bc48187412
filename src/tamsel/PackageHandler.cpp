/*
 * Merges three JSON lists into the one array of package records that the other methods read and
 * change in place. The constructor does the merge: bundled records first, then the saved ones
 * still worth keeping, then the remote offers laid over them, each finished with derived path
 * fields. A download looks its record up by id and marks it, and the mark reaches the disk at the
 * next save, which suspend and exit trigger. References and pointers handed out point into the
 * array, so adding or removing records can invalidate them.
 */
#include "tamsel/PackageHandler.hpp"

#include "tamsel/downloader.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"

namespace tamsel {

using platform::Folder;
using platform::Json;
using platform::member;
using platform::truthy;

namespace {

constexpr const char* kTag = "PACKAGE MANAGER";
constexpr const char* kSaved = "packages.json";
constexpr const char* kBundled = "assets/packages/bundledPackagesConfig.json";
constexpr const char* kRemote = "assets/packages/remotePackagesConfig.json";

// An id that is missing or not a string reads as empty text, so get never runs on a value of
// another type, where it would throw.
std::string idOf(const Json& record) {
  const Json* id = member(record, "id");
  return id && id->is_string() ? id->get<std::string>() : std::string();
}

bool isBundled(const Json& record) { return truthy(member(record, "bundled")); }

// The records of a list that can be used: maps whose id is a plain file name.
Json usable(const Json& list, Logger& logger) {
  Json out = Json::array();
  if (!list.is_array()) return out;
  for (const auto& record : list) {
    if (record.is_object() && platform::isPlainName(idOf(record))) out.push_back(record);
    else logger.error(kTag, "ignoring a package record without a usable id:", record.dump());
  }
  return out;
}

// Key by key: maps on both sides merge in the same way, any other value is replaced.
void mergeInto(Json& target, const Json& source) {
  // For example {"a": {"x": 1}} overlaid with {"a": {"y": 2}} gives {"a": {"x": 1, "y": 2}}, while
  // an array is replaced whole. contains is asked before target[key], because indexing a mutable
  // map adds a missing key.
  for (const auto& [key, value] : source.items()) {
    if (value.is_object() && target.contains(key) && target[key].is_object()) mergeInto(target[key], value);
    else target[key] = value;
  }
}

// Works on its own copy and overwrites the derived fields, so values carried in from a saved list
// do not linger. With id "cats" a bundled record gets assetsPath "assets/packages/cats/" and
// assetsPathDot "assets.packages.cats.", any other record "cats/" and "cats.".
Json withDerivedFields(Json record) {
  std::string id = idOf(record);
  bool bundled = isBundled(record);
  record["thumbnailDirectory"] = "resource";
  record["directory"] = bundled ? "resource" : "documents";
  record["assetsPath"] = bundled ? "assets/packages/" + id + "/" : id + "/";
  record["assetsPathDot"] = bundled ? "assets.packages." + id + "." : id + ".";
  return record;
}

}  // namespace

PackageHandler::PackageHandler(platform::Run& run) : run_(run) {
  auto& logger = run.use<Logger>();
  auto& files = run.runtime().files();
  logger.debug(kTag, "init");
  auto saved = files.loadTable(kSaved, Folder::ApplicationSupport);
  if (saved && !saved->is_array()) saved.reset();
  auto bundled = files.loadTable(kBundled, Folder::Resource);

  if (bundled) {
    Json working = usable(*bundled, logger);
    // Saved bundled records are skipped: the resource list has already supplied the current ones,
    // and adding them would list a package twice.
    if (saved)
      for (const auto& record : usable(*saved, logger))
        if (!isBundled(record)) working.push_back(record);

    Json remote = Json::array();
    auto remoteFile = files.loadTable(kRemote, Folder::Resource);
    // The remote file is keyed by platform; without the file or the key, remote stays empty and
    // nothing counts as offered.
    if (const Json* list = remoteFile ? member(*remoteFile, run.use<Globals>().platform) : nullptr)
      remote = usable(*list, logger);

    auto offered = [&remote](const std::string& id) {
      for (const auto& r : remote)
        if (idOf(r) == id) return true;
      return false;
    };
    // A saved record that is neither downloaded nor still offered is dropped here, so a package
    // withdrawn from the remote list stays only where it was downloaded.
    Json kept = Json::array();
    for (auto& record : working)
      if (isBundled(record) || truthy(member(record, "downloaded")) || offered(idOf(record))) kept.push_back(record);

    // Remote fields win over existing ones of the same name, while fields the remote record lacks,
    // such as a saved downloaded mark, survive. The match pointer is used up before the next
    // push_back, which may move the records. As kept grows during the loop, a second remote record
    // with the same id merges into the first.
    for (const auto& r : remote) {
      Json* match = nullptr;
      for (auto& record : kept)
        if (idOf(record) == idOf(r)) {
          match = &record;
          break;
        }
      if (match) mergeInto(*match, r);
      else kept.push_back(r);
    }
    for (const auto& record : kept) packages_.push_back(withDerivedFields(record));
    // Set even when the merged list came out empty: it records that the resource list was loaded,
    // which save() requires before it overwrites the saved file.
    built_ = true;
  } else {
    logger.error(kTag, "no resource list of packages:", kBundled);
  }

  listener_ = run.runtime().listeners().add(platform::EventType::System, [this](platform::Event& e) {
    if (e.type == platform::SystemEvent::ApplicationSuspend || e.type == platform::SystemEvent::ApplicationExit) save();
    return false;
  });
}

// The listener captures this, so it has to be gone before the object is.
PackageHandler::~PackageHandler() { run_.runtime().listeners().remove(listener_); }

Json& PackageHandler::getPackages() {
  run_.use<Logger>().debug(kTag, "getPackages (size " + std::to_string(packages_.size()) + ")");
  return packages_;
}

Json* PackageHandler::find(const std::string& id) {
  run_.use<Logger>().debug(kTag, "FIND PACKAGE", id);
  Json* found = nullptr;
  // The loop does not stop at a match, so among records with the same id the last one is returned.
  for (auto& record : packages_)
    if (idOf(record) == id) found = &record;
  return found;
}

Json* PackageHandler::getCurrentPackage() {
  // With a single record the current id is not consulted, so that record is returned even when no
  // id, or another one, was set.
  if (packages_.size() == 1) return &packages_[0];
  Json* record = find(currentId_);
  if (!record) run_.use<Logger>().debug(kTag, "GET PACKAGE", ": PACKAGE NOT FOUND", currentId_);
  return record;
}

void PackageHandler::setCurrentPackage(const std::string& id) { currentId_ = id; }

std::optional<std::pair<std::string, Folder>> PackageHandler::getPathToPackage(const std::string& id) {
  Json* record = find(id);
  if (!record) return std::nullopt;
  return std::make_pair("assets/packages/" + id, isBundled(*record) ? Folder::Resource : Folder::Documents);
}

void PackageHandler::download(const std::string& id, OnProgress onProgress, OnComplete onComplete) {
  auto& logger = run_.use<Logger>();
  logger.debug(kTag, "DOWNLOAD", id);
  Json* record = find(id);
  if (!record) return;
  const Json* url = member(*record, "url");
  // A url that is missing or not text is handed to the downloader as empty text; the call is not
  // stopped here.
  run_.use<Downloader>().download(
      url && url->is_string() ? url->get<std::string>() : std::string(), Folder::Documents, id,
      [this, id, onComplete = std::move(onComplete)](bool success) {
        // Looked up again: the list may have been changed by its users meanwhile.
        Json* done = find(id);
        if (!done) return;
        // The mark is set before onComplete runs, so the callback sees the updated record. A
        // failure leaves an earlier mark as it was.
        if (success) (*done)["downloaded"] = true;
        if (onComplete) onComplete(*done, success);
      },
      [this, onProgress = std::move(onProgress)](double fraction) {
        run_.use<Logger>().debug(kTag, "CURRENT PROGRESS " + platform::textOf(fraction * 100) + " %");
        if (onProgress) onProgress(fraction);
      },
      truthy(member(*record, "compressed")));
}

void PackageHandler::cancelDownload() { run_.use<Downloader>().cancel(); }

std::optional<Json> PackageHandler::getCurrentRewardConfig() {
  Json* record = getCurrentPackage();
  if (!record) return std::nullopt;
  return run_.runtime().files().loadTable("assets/packages/" + idOf(*record) + "/particlesConfig.json",
                                          isBundled(*record) ? Folder::Resource : Folder::Documents);
}

bool PackageHandler::save() {
  if (!built_) {
    // Without the resource list the run knows nothing; the records saved before (downloads
    // among them) are kept for a run that has it.
    run_.use<Logger>().error(kTag, "no package list was built: packages.json is left as it was");
    return false;
  }
  if (run_.runtime().files().saveTable(packages_, kSaved, Folder::ApplicationSupport)) return true;
  run_.use<Logger>().error(kTag, "REMOTE PACKAGE CONFIG COULD NOT BE SAVED");
  return false;
}

}  // namespace tamsel
