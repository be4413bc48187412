#pragma once
// The ad-network plug-in, simulated: it answers the calls a real network's plug-in answers,
// fills every load after a short delay on the run's clock, shows test ads (a full-screen
// screen over every scene, or a banner) and sends the events a real network sends, all on the
// main loop. Each show, click, reward and close is recorded in the run's event log (kind "ad").
//
// Settings (runtime settings, "adNetwork"): "fill" false makes every load fail; "region"
// "EEA" puts the user where a consent form is required.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/display/object.hpp"

namespace platform {
class Runtime;
}

namespace platform::services {

struct AdEvent {
  std::string phase;  // "init", "loaded", "failed", "displayed", "clicked", "reward", "closed", "hidden"
  std::string type;   // the format ("interstitial", "banner", "rewardedVideo"), "consentForm" or "init"
  std::string provider = "simulated";
  bool isError = false;
  std::string response{};  // why a load failed
};

struct AdLoadOptions {
  std::string adUnitId;
  bool childDirected = false;
  bool designedForFamilies = false;
  bool hasUserConsent = false;
};

struct ConsentFormStatus {
  bool formAvailable = false;
  std::string status = "unknown";  // "required", "notRequired", "obtained" or "unknown"
};

struct ConsentDebugSettings {
  std::string geography;  // "EEA" pretends the user is in the European Economic Area
  std::vector<std::string> testDeviceIds;
};

class AdNetwork {
 public:
  using Listener = std::function<void(const AdEvent&)>;
  static constexpr double kInitDelayMs = 100;
  static constexpr double kLoadDelayMs = 300;    // from a load to its "loaded" (or "failed")
  static constexpr double kRewardAfterMs = 3000;  // a rewarded video watched this long earns its reward
  static constexpr const char* kConsentFile = "ad_network_consent.json";  // application support

  explicit AdNetwork(Runtime& rt);
  ~AdNetwork();
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  // Starts the network; the listener receives every later event, "init" first. A second call
  // only replaces the listener.
  void init(Listener listener, const std::string& appId, bool testMode);
  bool isInitialized() const { return initialized_; }
  // Loads an ad of a format in the background: "loaded" follows, or "failed" before the
  // initialisation, without an ad unit, for an unknown format or with no fill. A load while
  // one of that format is pending or ready does nothing.
  void load(const std::string& format, const AdLoadOptions& options);
  bool isLoaded(const std::string& format) const;
  // The options of the latest load of a format (nullptr before any).
  const AdLoadOptions* lastLoad(const std::string& format) const;
  // Shows the ready ad of a format: "displayed" follows. A banner goes to the "top" or
  // "bottom"; the others cover the screen until closed. False when none is ready or a
  // full-screen ad is already showing.
  bool show(const std::string& format, const std::string& bannerPosition = "bottom");
  // Removes a shown banner (it stays loaded).
  void hide(const std::string& format = "banner");
  // The screen of the ad or form now showing, or nullptr.
  DisplayObject* screen() const { return screen_.lock().get(); }

  ConsentFormStatus consentFormStatus() const { return consent_; }
  // Refreshes the consent information: in the European Economic Area a form is available and
  // consent is required until the user has answered it once (remembered across runs).
  void updateConsentInformation(bool underage, const ConsentDebugSettings& debug = {});
  // "loaded" (type "consentForm") follows when a form is available, else "failed".
  void loadConsentForm();
  // Shows a loaded form; the user's answer sets the status to "obtained" and sends "hidden".
  void showConsentForm();

 private:
  struct Format {
    bool loading = false, loaded = false;
    bool hasOptions = false;
    AdLoadOptions options;
  };
  void send(AdEvent e, double delayMs = 0);
  void closeFullScreen(const std::string& format);
  void record(const std::string& action, const std::string& format);

  Runtime& rt_;
  Listener listener_;
  bool started_ = false, initialized_ = false, testMode_ = false;
  std::string appId_;
  std::map<std::string, Format> formats_;
  std::weak_ptr<DisplayObject> screen_, banner_;
  std::uint64_t rewardTimer_ = 0;
  ConsentFormStatus consent_;
  std::string storedConsent_;
  bool formLoaded_ = false;
  std::vector<std::uint64_t> timers_;
};

}  // namespace platform::services
