#pragma once
// DailyFreeLevel: one extra picture a day from the maker's server. Made with the app's package
// name, it fetches the server's list of free pictures (FreeLevel/<package>/<package>.json under
// the setting "makerServer"), adds the pictures it has not seen to its saved state, downloads
// the picture and thumbnail of the first one not given yet into DailyFree/images/, and then
// offers it through canShow. Giving it starts a wait of 86400 s before the next one. Log tag
// "DailyFreeLevel".
//
// Files in the application-support folder: freeLevelConfig.json (the last list fetched) and
// freeLevelState.json ({images: [entries with `rewarded`], lastRewardedFreebie: seconds since
// the epoch}), written on "applicationSuspend" and "applicationExit". An instance must go before
// its run.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/events.hpp"
#include "platform/files.hpp"
#include "platform/json.hpp"
#include "platform/run.hpp"

namespace tamsel::daily_level {

using platform::Json;

class DailyFreeLevel {
 public:
  static constexpr double kWaitSeconds = 86400;
  static constexpr const char* kConfigFile = "freeLevelConfig.json";
  static constexpr const char* kStateFile = "freeLevelState.json";
  static constexpr platform::Folder kFolder = platform::Folder::ApplicationSupport;

  // Runs init(packageName).
  DailyFreeLevel(platform::Run& run, const std::string& packageName);
  ~DailyFreeLevel();
  DailyFreeLevel(const DailyFreeLevel&) = delete;
  DailyFreeLevel& operator=(const DailyFreeLevel&) = delete;

  // Set-up: without a package name a warning and nothing more (no state: nothing is offered).
  void init(const std::string& packageName);
  // The folder address of the list and its pictures, ending in "/"; no value without the
  // setting or with a package name that is not a plain name.
  std::optional<std::string> baseUrl() const;
  // True when a picture is ready and none was given in the last 86400 s.
  bool canShow();
  // Gives the ready picture: its entry is marked rewarded and the wait starts now. The picture
  // is not offered again; nothing happens when none is ready.
  void rewardDailyFreeLevel();
  // Every picture given so far, by its position (from 1) in the state list, each a copy of its
  // entry with `image` and `imagePath` (the image folder path and its file) and
  // `thumbnailPath`, and the folder those paths are in. No value without a state.
  struct Rewarded {
    std::map<int, Json> levels;
    platform::Folder folder = kFolder;
  };
  std::optional<Rewarded> getRewardedFreeLevelsAndPath() const;
  // True when a picture was given less than 86400 s ago (or after the clock's present time).
  bool hasRewardedFreebieToday() const;

  // The steps of the set-up.
  bool loadState();
  void createDefaultState();
  void loadConfig();
  void mergeStateFromConfig();
  void prepareFreeLevel();
  void downloadImage(const std::string& imageName, const std::string& imageType);
  void handleImageDownloaded(const std::string& imageType);
  void markPendingImageReady();
  // Writes the state to freeLevelState.json (when there is one).
  void persist();

  const std::optional<Json>& state() const { return state_; }
  const Json& config() const { return config_; }
  const std::string& imagePath() const { return imagePath_; }
  const std::optional<Json>& pendingEntry() const { return pending_; }
  const std::optional<Json>& imageData() const { return imageData_; }

  // An entry's identifier as a number (a text holding a whole number counts), or no value.
  static std::optional<std::int64_t> idOf(const Json& entry);

 private:
  double now() const;
  platform::Run& run_;
  std::string packageName_;
  std::optional<Json> state_;
  Json config_;
  std::string imagePath_;
  std::optional<Json> pending_, imageData_;
  bool imageFetched_ = false, thumbnailFetched_ = false;
  platform::ListenerId systemListener_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tamsel::daily_level
