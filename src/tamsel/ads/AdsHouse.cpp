/*
 * Promotes other apps from a catalogue that comes first from the cache and then from a download.
 * Construction reads the cached stamp, sets up the cached catalogue and requests a fresh one; an
 * accepted reply goes through the same FinishInitialization. That set-up derives folders,
 * pictures, rankings and per-app flags from config_, and the show methods read only those results.
 * Both ad methods consult the rotation memory in State, so asking for an ad also changes which app
 * comes next.
 */
#include "tamsel/ads/AdsHouse.hpp"

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/pixels/image_header.hpp"
#include "platform/services/installed_apps.hpp"
#include "tamsel/FileHelper.hpp"
#include "tamsel/configuration/app.hpp"
#include "tamsel/configuration/state.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/maker_server.hpp"
#include "tamsel/shared_downloads.hpp"

namespace tamsel::ads {

using platform::Folder;
using platform::Json;

namespace {

constexpr const char* kTag = "AdsHouse";
constexpr Folder kFolder = Folder::ApplicationSupport;

// Turns a cleared (null) or non-text State value into no value, which is what rotationPick
// receives when nothing is remembered.
std::optional<std::string> textValue(const Json& v) {
  return v.is_string() ? std::optional<std::string>(v.get<std::string>()) : std::nullopt;
}

}  // namespace

AdsHouse::AdsHouse(platform::Run& run, const Json& params, std::shared_ptr<AdsCallbacks> callbacks)
    : AdsBase(run, "HOUSE", std::move(callbacks)) {
  auto& logger = run_.use<Logger>();
  logger.debug(kTag, "init", params);
  // Read now, not at the module's first load: the configuration in force for this provider.
  Json pn = run_.use<configuration::App>().getPackageName();
  packageName_ = pn.is_string() ? pn.get<std::string>() : "";
  // Must run before the download is requested, because an accepted reply overwrites the cached
  // file and with it the old Changed stamp that resetAdsShownIfNecessary compares against.
  fetchPreviousChanged();
  if (auto cached = loadCachedCatalogue()) {
    if (takeCatalogue(*cached, "cache")) FinishInitialization();
  }
  // Requested even when the cache was accepted; the cached catalogue serves until the reply is
  // taken.
  requestCatalogue();
  started = valid = true;
}

AdsHouse::~AdsHouse() { *alive_ = false; }

std::optional<Json> AdsHouse::loadCachedCatalogue() {
  auto& files = run_.runtime().files();
  auto path = files.pathForFile(kCatalogueFile, kFolder);
  std::error_code ec;
  auto size = path ? std::filesystem::file_size(*path, ec) : 0;
  // The size is checked before the file is loaded, so an oversized one is never parsed. A missing
  // file sets ec, skips this test and is left to loadTable.
  if (!ec && size > static_cast<std::uintmax_t>(downloadLimit(DownloadKind::Catalogue))) {
    run_.use<Logger>().warning(kTag, "Cached house ad configuration not used: larger than its limit");
    return std::nullopt;
  }
  return files.loadTable(kCatalogueFile, kFolder);
}

bool AdsHouse::cachedPictureUsable(const std::string& path) {
  auto& files = run_.runtime().files();
  if (!files.exists(path, kFolder)) return false;
  std::string problem = platform::pixels::imageFileProblem(files.folderPath(kFolder) + "/" + path);
  if (problem.empty()) return true;
  run_.use<Logger>().warning(kTag, "Cached picture " + path + " removed: " + problem);
  // Removing the file and answering false makes the calling loader fetch the picture again in the
  // same pass.
  files.remove(path, kFolder);
  return false;
}

// previousChanged_ stays empty when the cache is missing, refused or has no numeric stamp, and
// resetAdsShownIfNecessary then treats the catalogue as newer.
void AdsHouse::fetchPreviousChanged() {
  auto cached = loadCachedCatalogue();
  if (!cached || catalogueProblem(*cached)) return;
  const Json* changed = platform::member((*cached)["general"], "Changed");
  if (changed && changed->is_number()) previousChanged_ = changed->get<double>();
}

// config_ is replaced only after the document passes, so a refused download leaves the cached
// catalogue working. Entries that the parser skips are logged and do not refuse the whole
// document. After true the caller must run FinishInitialization, since rankings_, targetDirs_ and
// the image flags still belong to the former catalogue.
bool AdsHouse::takeCatalogue(const Json& doc, const std::string& source) {
  auto& logger = run_.use<Logger>();
  if (auto problem = catalogueProblem(doc)) {
    logger.warning(kTag, "House ad configuration from " + source + " not used: " + *problem);
    return false;
  }
  std::vector<std::string> skipped;
  HouseCatalogue parsed = parseCatalogue(doc, skipped);
  for (const auto& line : skipped) logger.warning(kTag, "skipped: " + line);
  config_ = std::move(parsed);
  return true;
}

void AdsHouse::requestCatalogue() {
  auto& logger = run_.use<Logger>();
  auto& g = run_.use<Globals>();
  auto url = run_.use<MakerServer>().houseUrl(g.platform, packageName_, g.localeLanguage, g.onSimulator);
  if (!url) {
    logger.warning(kTag, "No maker's server set: house ads come from the cache only");
    return;
  }
  // The reply lands beside the cache, and replaces it only once it has passed the checks.
  std::weak_ptr<bool> alive = alive_;
  // The download can finish after this provider is gone. The callback holds only a weak reference,
  // which expires together with alive_, and tests it before touching this.
  run_.use<SharedDownloads>().download(*url, Folder::Temporary, kCatalogueFile, DownloadKind::Catalogue,
                                       [this, alive](bool success) {
                                         if (!alive.expired()) catalogueDownloaded(success);
                                       });
}

void AdsHouse::catalogueDownloaded(bool success) {
  auto& logger = run_.use<Logger>();
  auto& files = run_.runtime().files();
  // Loads nothing: it reports whether the catalogue taken in the constructor is still there to
  // serve.
  auto fromCache = [&] {
    if (isReady()) logger.log(kTag, "House ad configuration successfully loaded from cache");
    else logger.warning(kTag, "House ad configuration could not be loaded");
  };
  if (!success) {
    logger.warning(kTag, "House ad config downloaded failed");
    return fromCache();
  }
  logger.log(kTag, "House ad config downloaded successfully");
  // The bytes are held in memory before the temporary file is removed, so no copy stays behind
  // whether the document is accepted or refused.
  std::optional<std::string> bytes = files.read(kCatalogueFile, Folder::Temporary);
  files.remove(kCatalogueFile, Folder::Temporary);
  std::optional<Json> doc = bytes ? platform::parseJson(*bytes) : std::nullopt;
  if (!doc || !takeCatalogue(*doc, "the maker's server")) {
    if (!doc) logger.warning(kTag, "House ad configuration from the maker's server is not JSON");
    return fromCache();
  }
  // The received bytes are stored as they came, after the checks, so a refused reply never
  // replaces a good cache. A failed write does not stop the set-up, as the new catalogue is
  // already in config_.
  if (!files.write(kCatalogueFile, kFolder, *bytes))
    logger.warning(kTag, "Could not cache house.json; the previous copy is kept");
  FinishInitialization();
  logger.log(kTag, "House ad configuration successfully loaded from remote host");
}

// Runs for the cached catalogue and again for a fresh one. The folders come first because later
// steps look them up with at(), which throws on a missing size. setupApps comes last so that its
// image flags reflect the files left after pruning and the removal of damaged pictures.
void AdsHouse::FinishInitialization() {
  if (!config_) return;
  setupTargetDirs();
  loadAllAdUnitIcons(kMainSize);
  loadAllGraphics();
  setupRankingTable();
  resetAdsShownIfNecessary();
  setupApps();
}

// Clearing the map drops sizes that only the former catalogue had. The graphics folder shares the
// map under its own key, next to the sizes.
void AdsHouse::setupTargetDirs() {
  auto& helper = run_.use<FileHelper>();
  targetDirs_.clear();
  helper.createDirectoryIfNeeded(kCreativesDir, kFolder);
  for (const auto& size : config_->sizes) targetDirs_[size] = helper.setupTargetDir(kCreativesDir, size, kFolder);
  targetDirs_[kGraphicsFolder] = helper.setupTargetDir(kCreativesDir, kGraphicsFolder, kFolder);
}

void AdsHouse::prune(const std::string& dir, const std::vector<std::string>& keep) {
  auto& files = run_.runtime().files();
  auto& downloads = run_.use<SharedDownloads>();
  std::vector<std::string> kept = keep;
  // A file still coming in is written beside its name first; it must survive the pruning.
  for (const auto& name : files.list(dir, kFolder)) {
    // For "a.png.part" the name is cut to "a.png" and looked up among the pending downloads. A
    // partial file with no download behind it is not kept, so leftovers of an interrupted run go
    // away.
    auto part = name.find(".part");
    if (part != std::string::npos && downloads.pending(kFolder, dir + name.substr(0, part))) kept.push_back(name);
  }
  run_.use<FileHelper>().removeFilesFromDir(dir, kFolder, kept);
}

// Only a failure is reported here. A picture that arrives does not change hasImage, so its app
// becomes showable only when setupApps runs again. The message is held by value because the
// callback outlives this call.
void AdsHouse::fetch(const std::string& url, const std::string& dir, const std::string& file, std::string failure) {
  std::weak_ptr<bool> alive = alive_;
  run_.use<SharedDownloads>().download(url, kFolder, dir + file, DownloadKind::Picture,
                                       [this, alive, failure](bool success) {
                                         if (!success && !alive.expired()) run_.use<Logger>().warning(kTag, failure);
                                       });
}

void AdsHouse::loadAllAdUnitIcons(const std::string& size) {
  const std::string& dir = targetDirs_.at(size);
  std::vector<std::string> keep;
  // The keep list covers all apps before anything is deleted, because prune removes every file it
  // is not told to keep.
  for (const auto& app : config_->apps)
    if (auto c = app.creatives.find(size); c != app.creatives.end()) keep.push_back(c->second.imageName);
  prune(dir, keep);
  for (const auto& app : config_->apps) {
    auto c = app.creatives.find(size);
    if (c == app.creatives.end() || cachedPictureUsable(dir + c->second.imageName)) continue;
    fetch(config_->creativesPath + c->second.imageName, dir, c->second.imageName,
          "Failed to download ad unit " + size + " for " + app.key);
  }
}

// Follows the same order as the icons: collect names, prune, then fetch what is absent or
// unusable.
void AdsHouse::loadAllGraphics() {
  const std::string& dir = targetDirs_.at(kGraphicsFolder);
  std::vector<std::string> keep;
  for (const auto& [name, file] : config_->graphics) keep.push_back(file);
  prune(dir, keep);
  for (const auto& [name, file] : config_->graphics) {
    if (cachedPictureUsable(dir + file)) continue;
    fetch(config_->graphicsPath + file, dir, file, "Failed to download graphic " + name + " as " + file);
  }
}

void AdsHouse::setupRankingTable() { rankings_ = rankingTable(*config_); }

// Forgets the rotation when the catalogue is newer than the one cached at construction. With a
// cached stamp of 100, the cached set-up compares 100 > 100 and keeps the memory; a download
// stamped 120 clears it. A catalogue without a stamp clears it only if the cache had none either.
void AdsHouse::resetAdsShownIfNecessary() {
  bool newer = !previousChanged_ || (config_->changed && *config_->changed > *previousChanged_);
  if (!newer) return;
  auto& state = run_.use<configuration::State>();
  state.set(kShownKey, Json());
  // The run-only value hides the saved one while it is set, so it has to go as well.
  state.set(kShownThisSessionKey, Json(), false);
  state.set(kShownThisSessionKey, Json());
}

void AdsHouse::setupApps() {
  auto& files = run_.runtime().files();
  auto& installed = run_.runtime().service<platform::services::InstalledApps>();
  bool onAndroid = run_.use<Globals>().onAndroid;
  // Elsewhere installed stays false, so an app can be promoted although the device has it.
  for (auto& app : config_->apps) {
    // Only Android can tell whether another app is installed.
    app.installed = onAndroid && installed.isInstalled(app.package);
    app.hasImage.clear();
    // Every size is flagged by what is on disk, though the set-up fetches pictures for kMainSize
    // only.
    for (const auto& [size, creative] : app.creatives)
      app.hasImage[size] = files.exists(targetDirs_.at(size) + creative.imageName, kFolder);
  }
}

// The package argument is matched as the app's key, which is what getFocusedApp passes. A size
// without an entry in hasImage counts as having no image.
bool AdsHouse::canShow(const std::string& package, const std::string& size) const {
  if (!config_) return false;
  const HouseApp* app = config_->find(package);
  if (!app || app->installed) return false;
  auto it = app->hasImage.find(size);
  return it != app->hasImage.end() && it->second;
}

// Writes the saved value and the run-only one together, so the choice serves this run and is still
// known in the next.
void AdsHouse::remember(const std::string& package) {
  auto& state = run_.use<configuration::State>();
  state.set(kShownKey, package);
  state.set(kShownThisSessionKey, package, false);
}

const HouseApp* AdsHouse::getNextAdUnit(const std::string& size) {
  if (!config_ || rankings_.empty()) {
    run_.use<Logger>().debug(kTag, "getNextAdUnit size == 0");
    return nullptr;
  }
  auto& state = run_.use<configuration::State>();
  // The pick is an index into rankings_, limited to apps that canShow accepts for this size; no
  // value means that none qualifies.
  auto pick = rotationPick(rankings_, textValue(state.get(kShownThisSessionKey)), textValue(state.get(kShownKey)),
                           [&](const std::string& package) { return canShow(package, size); });
  if (!pick) return nullptr;
  const std::string& package = rankings_[*pick].package;
  // The choice is stored at once, so each successful call moves the rotation even if the caller
  // shows nothing.
  remember(package);
  return config_->find(package);
}

// Only the first focused app is considered; when it cannot be shown, a second one is not tried.
// The pointer leads into config_ and must not be kept across a catalogue change.
const HouseApp* AdsHouse::getFocusedApp(const std::string& size) const {
  if (!config_) return nullptr;
  auto focused = std::find_if(config_->apps.begin(), config_->apps.end(), [](const HouseApp& a) { return a.isFocused; });
  if (focused == config_->apps.end() || !canShow(focused->key, size)) return nullptr;
  return &*focused;
}

std::string AdsHouse::buildStoreUrl(const HouseApp& app, const std::string& size) const {
  return ads::buildStoreUrl(*config_, app, size, run_.use<Globals>().platform);
}

NativeAdRecord AdsHouse::recordFor(const HouseApp& app, const std::string& size) const {
  // at() throws if the app has no creative of this size. Callers come here after canShow has
  // accepted the app, and hasImage has entries only for existing creatives.
  const HouseCreative& creative = app.creatives.at(size);
  NativeAdRecord r;
  r.image = targetDirs_.at(size) + creative.imageName;
  r.title = creative.title;
  r.text = creative.text;
  if (auto g = config_->graphics.find(kInstallGraphic); g != config_->graphics.end())
    r.button = targetDirs_.at(kGraphicsFolder) + g->second;
  r.link = buildStoreUrl(app, size);
  r.creative = size;
  r.package = app.package;
  r.baseDir = kFolder;
  r.experiment = creative.experiment;
  return r;
}

// A focused app goes before the rotation on each call. When false is returned, the caller's record
// is untouched.
bool AdsHouse::showNativeAd(NativeAdRecord& record) {
  if (!config_) return false;
  const HouseApp* app = getFocusedApp(kMainSize);
  bool focused = app != nullptr;
  if (!app) app = getNextAdUnit(kMainSize);
  if (!app) return false;
  // For a focused app this is the only write to the memory; for a rotation pick it repeats what
  // getNextAdUnit stored.
  remember(app->key);
  // The caller's extra is set aside because the next assignment replaces the whole record.
  Json extra = std::move(record.extra);
  record = recordFor(*app, kMainSize);
  record.extra = std::move(extra);
  record.isFocused = focused;
  record.direct_link = config_->directLink;
  return true;
}

// With rankings A, B, C, all showable, and B picked, the list gains B, A, C. The call moves the
// rotation by one pick, however many ads it appends, and leaves existing entries in place.
bool AdsHouse::getAllNativeAds(std::vector<NativeAdRecord>& list) {
  if (!config_) return false;
  const HouseApp* first = getNextAdUnit(kMainSize);
  if (!first) return false;
  list.push_back(recordFor(*first, kMainSize));
  for (const auto& item : rankings_)
    if (item.package != first->key && canShow(item.package, kMainSize))
      list.push_back(recordFor(*config_->find(item.package), kMainSize));
  return true;
}

}  // namespace tamsel::ads
