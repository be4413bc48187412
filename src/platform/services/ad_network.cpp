/*
 * Simulates an ad network inside the run: no ad is fetched, and test screens stand in for the real
 * ones. The expected order is init, load, then show, with the results reported to one listener,
 * mostly from timers on the run's clock so that they arrive after the call has returned. Consent
 * runs beside this: an update sets whether a form is available, the form is loaded and shown, and
 * the answer is saved for later runs. Ads and the consent form share screen_, so one full-screen
 * view is up at a time.
 */
#include "platform/services/ad_network.hpp"

#include <algorithm>

#include "platform/runtime.hpp"
#include "platform/services/ad_screens.hpp"

namespace platform::services {

namespace {

bool knownFormat(const std::string& f) { return f == "interstitial" || f == "banner" || f == "rewardedVideo"; }

const Json* networkSetting(const Runtime& rt, const std::string& key) {
  const Json* block = member(rt.settings(), "adNetwork");
  return block ? member(*block, key) : nullptr;
}

}  // namespace

AdNetwork::AdNetwork(Runtime& rt) : rt_(rt) {
  auto saved = rt_.files().loadTable(kConsentFile, Folder::ApplicationSupport);
  // Any other content, or a missing file, counts as no stored answer.
  if (saved && saved->is_object() && saved->value("status", "") == "obtained") storedConsent_ = "obtained";
  if (!storedConsent_.empty()) consent_.status = storedConsent_;
}

AdNetwork::~AdNetwork() {
  // The callbacks capture this, so none may fire after the service is gone. The Runtime clears its
  // services before its timers are destroyed, which keeps these calls valid.
  for (auto id : timers_) rt_.timers().cancel(id);
  if (rewardTimer_) rt_.timers().cancel(rewardTimer_);
}

void AdNetwork::send(AdEvent e, double delayMs) {
  // Finished timers leave the list now and then, so it stays short.
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [&](auto id) { return !rt_.timers().pending(id); }),
                timers_.end());
  // The event is copied, but the listener is looked up when the timer fires, so a listener
  // replaced in the meantime does not get it.
  timers_.push_back(rt_.timers().performWithDelay(delayMs, [this, e](TimerEvent&) {
    if (listener_) listener_(e);
  }));
}

void AdNetwork::record(const std::string& action, const std::string& format) {
  Json fields = {{"action", action}, {"format", format}, {"provider", "simulated"}};
  auto it = formats_.find(format);
  if (it != formats_.end() && it->second.hasOptions) fields["adUnitId"] = it->second.options.adUnitId;
  rt_.log().record("ad", std::move(fields));
}

void AdNetwork::init(Listener listener, const std::string& appId, bool testMode) {
  listener_ = std::move(listener);
  // A second init swaps the listener and nothing else: the first appId and testMode stay, and no
  // new init event is sent.
  if (started_) return;
  started_ = true;
  appId_ = appId;
  testMode_ = testMode;
  rt_.log().record("ad", {{"action", "init"}, {"appId", appId}, {"testMode", testMode}, {"provider", "simulated"}});
  timers_.push_back(rt_.timers().performWithDelay(kInitDelayMs, [this](TimerEvent&) {
    // Set before the listener is told, so it can call load() from inside the init event.
    initialized_ = true;
    if (listener_) listener_(AdEvent{"init", "init"});
  }));
}

void AdNetwork::load(const std::string& format, const AdLoadOptions& options) {
  auto fail = [&](const std::string& why) { send(AdEvent{"failed", format, "simulated", true, why}); };
  if (!initialized_) return fail("the network is not initialised");
  if (!knownFormat(format)) return fail("unknown format");
  Format& f = formats_[format];
  // A repeated load is dropped without an event; the listener hears once, from the load already
  // made.
  if (f.loading || f.loaded) return;
  // Stored before the ad unit check, so lastLoad() also answers for a request that fails for want
  // of an id.
  f.options = options;
  f.hasOptions = true;
  if (options.adUnitId.empty()) return fail("no ad unit id");
  f.loading = true;
  timers_.push_back(rt_.timers().performWithDelay(kLoadDelayMs, [this, format](TimerEvent&) {
    Format& g = formats_[format];
    // Cleared before the listener runs, so a "no fill" answer can be followed at once by another
    // load().
    g.loading = false;
    const Json* fill = networkSetting(rt_, "fill");
    // A missing setting counts as filled; it takes a present but false value to make loads fail.
    if (fill && !truthy(fill)) {
      if (listener_) listener_(AdEvent{"failed", format, "simulated", true, "no fill"});
      return;
    }
    g.loaded = true;
    if (listener_) listener_(AdEvent{"loaded", format});
  }));
}

bool AdNetwork::isLoaded(const std::string& format) const {
  auto it = formats_.find(format);
  return it != formats_.end() && it->second.loaded;
}

const AdLoadOptions* AdNetwork::lastLoad(const std::string& format) const {
  auto it = formats_.find(format);
  return it != formats_.end() && it->second.hasOptions ? &it->second.options : nullptr;
}

bool AdNetwork::show(const std::string& format, const std::string& bannerPosition) {
  if (!isLoaded(format)) return false;
  Format& f = formats_[format];
  auto click = [this, format] {
    record("clicked", format);
    send(AdEvent{"clicked", format});
  };
  if (format == "banner") {
    // A new banner replaces the old one. Its loaded flag is left set, so a banner can be shown
    // again without another load.
    if (auto old = banner_.lock()) old->removeSelf();
    banner_ = newTestBanner(rt_.display(), bannerPosition, click);
    record("show", format);
    send(AdEvent{"displayed", format});
    return true;
  }
  // Tested before the loaded flag is cleared, so a refused show does not use up the ad.
  if (screen()) return false;
  f.loaded = false;  // a full-screen ad is used up by its showing
  AdScreen s = newTestAdScreen(rt_.display(), format, f.options.adUnitId, click, [this, format] { closeFullScreen(format); });
  screen_ = s.group;
  record("show", format);
  send(AdEvent{"displayed", format});
  if (format == "rewardedVideo") {
    auto status = s.status;
    // Whole seconds, one per tick: 3000 ms would give 3 steps, with "Reward in 2 s" when the count
    // is 1 and the reward when it reaches 3. A part of a second is dropped.
    int steps = static_cast<int>(kRewardAfterMs / 1000);
    status->setText("Reward in " + std::to_string(steps) + " s");
    rewardTimer_ = rt_.timers().performWithDelay(
        1000,
        [this, status, steps](TimerEvent& te) {
          int left = steps - te.count;
          if (left > 0) {
            status->setText("Reward in " + std::to_string(left) + " s");
            return;
          }
          status->setText("Reward earned");
          record("reward", "rewardedVideo");
          if (listener_) listener_(AdEvent{"reward", "rewardedVideo"});
        },
        steps, s.group);
  }
  return true;
}

void AdNetwork::closeFullScreen(const std::string& format) {
  // Closing before the countdown ends cancels it, so no reward event follows.
  if (rewardTimer_) rt_.timers().cancel(rewardTimer_);
  rewardTimer_ = 0;
  if (auto s = screen_.lock()) s->removeSelf();
  screen_.reset();
  record("closed", format);
  send(AdEvent{"closed", format});
}

void AdNetwork::hide(const std::string& format) {
  if (format != "banner") return;
  if (auto b = banner_.lock()) b->removeSelf();
  banner_.reset();
}

void AdNetwork::updateConsentInformation(bool underage, const ConsentDebugSettings& debug) {
  const Json* region = networkSetting(rt_, "region");
  bool eea = debug.geography == "EEA" || (region && region->is_string() && *region == "EEA");
  consent_.formAvailable = eea;
  // Outside the EEA the status is "notRequired" even with a stored answer; storedConsent_ is kept,
  // so a later EEA update brings it back.
  consent_.status = eea ? (storedConsent_.empty() ? "required" : storedConsent_) : "notRequired";
  rt_.log().record("ad", {{"action", "consentUpdate"}, {"underage", underage}, {"status", consent_.status},
                          {"provider", "simulated"}});
}

void AdNetwork::loadConsentForm() {
  if (!consent_.formAvailable) {
    send(AdEvent{"failed", "consentForm", "simulated", true, "no consent form available"});
    return;
  }
  timers_.push_back(rt_.timers().performWithDelay(kLoadDelayMs, [this](TimerEvent&) {
    formLoaded_ = true;
    if (listener_) listener_(AdEvent{"loaded", "consentForm"});
  }));
}

void AdNetwork::showConsentForm() {
  if (!formLoaded_ || screen()) return;
  // A loaded form serves one showing; the next needs loadConsentForm() again.
  formLoaded_ = false;
  screen_ = newConsentScreen(rt_.display(), [this](bool consent) {
    if (auto s = screen_.lock()) s->removeSelf();
    screen_.reset();
    // "obtained" means the question was answered, whether with yes or no; the choice itself goes
    // to the file and the log. If saving fails, the status still holds for this run.
    storedConsent_ = consent_.status = "obtained";
    if (!rt_.files().saveTable({{"status", "obtained"}, {"consent", consent}}, kConsentFile, Folder::ApplicationSupport))
      rt_.console("ad network: cannot keep the consent answer");
    rt_.log().record("ad", {{"action", "consent"}, {"consent", consent}, {"provider", "simulated"}});
    send(AdEvent{"hidden", "consentForm"});
  });
  rt_.log().record("ad", {{"action", "show"}, {"format", "consentForm"}, {"provider", "simulated"}});
}

}  // namespace platform::services
