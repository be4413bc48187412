/*
 * Offers one picture at a time from a server list and limits rewards to one per waiting period.
 * Start-up loads the saved state and requests the list; when it arrives, new entries are merged
 * and the first unrewarded usable one becomes pending. Only when its image and thumbnail are both
 * on disk does it become the picture that canShow() reports. Rewarding marks the entry, records
 * the time and clears the offer. These changes stay in memory until persist() runs, which the
 * suspend and exit events trigger.
 */
#include "tamsel/daily_level/DailyFreeLevel.hpp"

#include <charconv>
#include <cmath>

#include "tamsel/FileHelper.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/maker_server.hpp"
#include "tamsel/shared_downloads.hpp"

namespace tamsel::daily_level {

using platform::member;

namespace {

constexpr const char* kTag = "DailyFreeLevel";

bool plainName(const Json& entry, const char* key) {
  const Json* v = member(entry, key);
  return v && v->is_string() && platform::isPlainName(v->get<std::string>());
}

}  // namespace

DailyFreeLevel::DailyFreeLevel(platform::Run& run, const std::string& packageName) : run_(run) { init(packageName); }

DailyFreeLevel::~DailyFreeLevel() {
  *alive_ = false;
  // The listener's callback holds this object, so it must be removed before the object goes.
  if (systemListener_) run_.runtime().listeners().remove(systemListener_);
}

double DailyFreeLevel::now() const { return std::floor(run_.runtime().epochSeconds()); }

std::optional<std::int64_t> DailyFreeLevel::idOf(const Json& entry) {
  const Json* id = member(entry, "id");
  if (!id) return std::nullopt;
  if (id->is_number()) return platform::wholeNumber<std::int64_t>(*id);
  if (!id->is_string()) return std::nullopt;
  const std::string& s = id->get_ref<const std::string&>();
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole string has to be a number in range: "12" and "-3" pass, while "", "12a", " 7" and an
  // overflowing value give no id.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return value;
}

void DailyFreeLevel::init(const std::string& packageName) {
  auto& logger = run_.use<Logger>();
  // With no name, nothing is loaded and no listener is added; the methods that need state then
  // return early.
  if (packageName.empty()) {
    logger.warning(kTag, "Can not initialize DailyFreeLevel. Empty PackageName");
    return;
  }
  packageName_ = packageName;
  // The state has to exist before the list is requested, because the merge gives up without it.
  if (!loadState()) createDefaultState();
  loadConfig();
  imagePath_ = run_.use<FileHelper>().setupTargetDir("DailyFree", "images", kFolder);
  systemListener_ = run_.runtime().listeners().add(platform::EventType::System, [this](platform::Event& e) {
    if (e.type == platform::SystemEvent::ApplicationExit || e.type == platform::SystemEvent::ApplicationSuspend) persist();
    return false;
  });
}

std::optional<std::string> DailyFreeLevel::baseUrl() const {
  auto list = run_.use<MakerServer>().freeLevelListUrl(packageName_);
  if (!list) return std::nullopt;
  // Keeps everything up to and including the last slash, so "a/b/list.json" gives "a/b/". Without
  // a slash, rfind gives npos, which wraps to 0 when 1 is added, and the result is empty.
  return list->substr(0, list->rfind('/') + 1);
}

bool DailyFreeLevel::loadState() {
  auto saved = run_.runtime().files().loadTable(kStateFile, kFolder);
  if (!saved || !saved->is_object()) return false;
  state_ = std::move(*saved);
  // A saved state without its list (`{}` from a damaged folder) starts from an empty one.
  if (const Json* images = member(*state_, "images"); !images || !images->is_array()) (*state_)["images"] = Json::array();
  return true;
}

void DailyFreeLevel::createDefaultState() { state_ = Json{{"images", Json::array()}}; }

void DailyFreeLevel::loadConfig() {
  auto& logger = run_.use<Logger>();
  auto url = run_.use<MakerServer>().freeLevelListUrl(packageName_);
  if (!url) {
    logger.debug(kTag, "Couldn't load remote config from", "(no maker's server set)");
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  std::string address = *url;
  run_.use<SharedDownloads>().download(
      address, kFolder, kConfigFile, DownloadKind::DailyList, [this, alive, address](bool success) {
        // The object may be gone when the download ends, so this test must come before any use of
        // a member.
        if (alive.expired()) return;
        auto& log = run_.use<Logger>();
        if (!success) {
          log.debug(kTag, "Couldn't load remote config from", address);
          // A failed download skips the merge, and with it the choice of a picture.
          return;
        }
        // A file that cannot be loaded becomes null. The merge then adds nothing but still
        // prepares a picture from entries saved earlier.
        config_ = run_.runtime().files().loadTable(kConfigFile, kFolder).value_or(Json());
        log.debug(kTag, "Successfully loaded remote config from", address);
        mergeStateFromConfig();
      });
}

void DailyFreeLevel::mergeStateFromConfig() {
  if (!state_) return;
  auto& logger = run_.use<Logger>();
  Json& images = (*state_)["images"];
  if (!images.is_array()) images = Json::array();
  if (config_.is_array()) {
    for (const auto& entry : config_) {
      auto id = entry.is_object() ? idOf(entry) : std::nullopt;
      if (!id) {
        logger.debug(kTag, "skipping an entry without a whole-number id", entry);
        continue;
      }
      bool known = false;
      // Ids are compared after conversion, so 7 and "7" are the same level. Entries added earlier
      // in this loop are already in images, so a duplicate within the list is dropped too.
      for (const auto& have : images) known = known || idOf(have) == id;
      if (known) continue;
      Json added = entry;
      // Overwrites any such field sent by the server; only this device's state decides what was
      // rewarded.
      added["rewarded"] = false;
      images.push_back(std::move(added));
      logger.debug(kTag, "added free level", *id);
    }
  }
  prepareFreeLevel();
}

void DailyFreeLevel::prepareFreeLevel() {
  // While the wait lasts no entry is chosen and no picture is downloaded.
  if (!state_ || hasRewardedFreebieToday()) return;
  for (const auto& entry : (*state_)["images"]) {
    const Json* rewarded = member(entry, "rewarded");
    // Only an explicit false qualifies; an entry without the field, or with another type in it, is
    // passed over.
    if (!rewarded || *rewarded != Json(false)) continue;
    // File names from the server are used only as plain names inside the image folder.
    if (!plainName(entry, "image") || !plainName(entry, "thumbnail")) {
      run_.use<Logger>().warning(kTag, "skipping a free level whose file names are not plain names", entry);
      continue;
    }
    pending_ = entry;
    // The flags must be cleared before the two calls, since a file already on disk sets its flag
    // within the call itself.
    imageFetched_ = thumbnailFetched_ = false;
    downloadImage(entry["image"].get<std::string>(), "image");
    downloadImage(entry["thumbnail"].get<std::string>(), "thumbnail");
    // Stops at the first usable entry, so list order decides which level comes next.
    return;
  }
}

void DailyFreeLevel::downloadImage(const std::string& imageName, const std::string& imageType) {
  auto& logger = run_.use<Logger>();
  if (!platform::isPlainName(imageName)) return;
  if (run_.use<FileHelper>().fileExist(imagePath_, imageName, kFolder)) {
    logger.debug(kTag, "Not downloading", imageName, " since it already exists");
    // A file already present counts as fetched, so an earlier download is reused without the
    // network.
    return handleImageDownloaded(imageType);
  }
  auto base = baseUrl();
  if (!base) return;
  std::string url = *base + imageName;
  std::string path = imagePath_ + imageName;
  std::weak_ptr<bool> alive = alive_;
  run_.use<SharedDownloads>().download(url, kFolder, path, DownloadKind::Picture,
                                       [this, alive, imageName, imageType, url, path](bool ok) {
                                         if (alive.expired()) return;
                                         auto& log = run_.use<Logger>();
                                         if (!ok) {
                                           // The flag stays false, so the pending entry is not
                                           // offered.
                                           log.debug(kTag, "Could not download", imageName, url);
                                           return;
                                         }
                                         log.debug(kTag, "Successfully downloaded", imageName, url, path);
                                         handleImageDownloaded(imageType);
                                       });
}

void DailyFreeLevel::handleImageDownloaded(const std::string& imageType) {
  if (imageType == "image") imageFetched_ = true;
  if (imageType == "thumbnail") thumbnailFetched_ = true;
  // The two downloads may finish in either order; the second to arrive publishes the entry.
  if (imageFetched_ && thumbnailFetched_) markPendingImageReady();
}

void DailyFreeLevel::markPendingImageReady() { imageData_ = pending_; }

bool DailyFreeLevel::hasRewardedFreebieToday() const {
  if (!state_) return false;
  const Json* last = member(*state_, "lastRewardedFreebie");
  if (!last || !last->is_number()) return false;
  // Half a period gives 0 and still blocks; exactly one full period gives 1 and releases. A
  // recorded time in the future gives a negative number and blocks as well.
  return std::floor((now() - last->get<double>()) / kWaitSeconds) < 1;
}

bool DailyFreeLevel::canShow() {
  auto& logger = run_.use<Logger>();
  bool today = hasRewardedFreebieToday();
  logger.debug(kTag, "rewardedToday ", today);
  logger.debug(kTag, "image data", imageData_.value_or(Json()));
  return imageData_.has_value() && !today;
}

void DailyFreeLevel::rewardDailyFreeLevel() {
  if (!imageData_ || !state_) return;
  // The offer is a copy, so the stored entry has to be found again by its id.
  auto id = idOf(*imageData_);
  for (auto& entry : (*state_)["images"])
    if (idOf(entry) == id) entry["rewarded"] = true;
  (*state_)["lastRewardedFreebie"] = static_cast<std::int64_t>(now());
  // The picture is given: it is not offered again, even once the wait is over in this run.
  imageData_.reset();
  pending_.reset();
}

std::optional<DailyFreeLevel::Rewarded> DailyFreeLevel::getRewardedFreeLevelsAndPath() const {
  // No state at all gives no result, while a state without rewarded levels gives an empty one.
  if (!state_) return std::nullopt;
  Rewarded out;
  int position = 0;
  const Json* images = member(*state_, "images");
  if (!images || !images->is_array()) return out;
  for (const auto& entry : *images) {
    // Counted before any entry is skipped, so the keys are 1-based places in the full list. If
    // only the first and third are rewarded, the keys are 1 and 3.
    ++position;
    const Json* rewarded = member(entry, "rewarded");
    if (!rewarded || *rewarded != Json(true) || !plainName(entry, "image") || !plainName(entry, "thumbnail")) continue;
    // Paths go into a copy; the stored entry must keep its bare file names, which are checked and
    // joined to the folder again on each use.
    Json copy = entry;
    copy["image"] = copy["imagePath"] = imagePath_ + entry["image"].get<std::string>();
    copy["thumbnailPath"] = imagePath_ + entry["thumbnail"].get<std::string>();
    out.levels.emplace(position, std::move(copy));
  }
  return out;
}

void DailyFreeLevel::persist() {
  if (!state_) return;
  // A failed write is only logged; the state in memory is unchanged, so a later suspend or exit
  // event tries again.
  if (!run_.runtime().files().saveTable(*state_, kStateFile, kFolder))
    run_.use<Logger>().warning(kTag, "Could not write freeLevelState.json; the previous copy is kept");
  run_.use<Logger>().debug(kTag, "persisted", *state_);
}

}  // namespace tamsel::daily_level
