/*
 * Runs the ads of one network from the events it reports. start() hands over the listener, and the
 * "init" event begins the consent update and the first load of the three formats. Showing needs a
 * loaded format, and a "closed" event loads that format again. Consent runs alongside: load() and
 * a timer read the form's status and either settle the consent value or ask for the form, and what
 * is settled so far goes along with each load request.
 */
#include "tamsel/ads/AdsAdmob.hpp"

#include <cctype>

#include "platform/runtime.hpp"
#include "tamsel/assert.hpp"
#include "tamsel/helpers.hpp"
#include "tamsel/logger.hpp"

namespace tamsel::ads {

using platform::Json;
using platform::member;
using platform::services::AdEvent;
using platform::services::ConsentFormStatus;

namespace {

constexpr const char* kTag = "AdsAdmob";
constexpr double kConsentDelayMs = 500;
const char* const kFormats[] = {"interstitial", "rewardedVideo", "banner"};

bool nonEmptyText(const Json* v) { return v && v->is_string() && !v->get<std::string>().empty(); }

bool formCalledFor(const ConsentFormStatus& s) {
  return s.formAvailable && (s.status == "required" || s.status == "unknown");
}

// Status counts only while a form is available; without one, neither this nor formCalledFor holds,
// and consent settles as not given.
bool consentGiven(const ConsentFormStatus& s) {
  return s.formAvailable && (s.status == "obtained" || s.status == "notRequired");
}

// Accepts exactly 32 characters from 0-9 and A-F; the same digits in lower case are refused.
bool isTestDeviceId(const std::string& id) {
  if (id.size() != 32) return false;
  for (char c : id)
    if (!std::isxdigit(static_cast<unsigned char>(c)) || std::islower(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

AdsAdmob::AdsAdmob(platform::Run& run, const Json& entry, std::shared_ptr<AdsCallbacks> callbacks)
    : AdsBase(run, "ADMOB", std::move(callbacks)), params(entry) {
  run_.use<Logger>().debug(kTag, "INIT");
  start();
}

AdsAdmob::~AdsAdmob() {
  *alive_ = false;
  // Zero means no timer is pending; afterConsentUpdate sets it back to that.
  if (consentTimer_) run_.runtime().timers().cancel(consentTimer_);
}

// A format may be left out altogether, but one that is present must name its ad unit. An entry
// with only an appId is therefore valid, and loading its formats ends in a warning from adUnitFor.
bool AdsAdmob::isValidEntry(const Json& entry) {
  if (!entry.is_object() || !nonEmptyText(member(entry, "appId"))) return false;
  for (const char* format : kFormats) {
    const Json* record = member(entry, format);
    if (record && !nonEmptyText(member(*record, "adUnitId"))) return false;
  }
  return true;
}

bool AdsAdmob::debugDevice() const { return run_.use<Helpers>().isDebugDevice(); }

void AdsAdmob::start() {
  if (!isValidEntry(params)) assertionFailure("Cannot initialize AdsAdmob. Invalid configuration");
  // Assigned before init, because the listener passed there reaches the network through this
  // pointer.
  network_ = &run_.runtime().service<platform::services::AdNetwork>();
  std::weak_ptr<bool> alive = alive_;
  network_->init(
      [this, alive](const AdEvent& e) {
        if (!alive.expired()) adListener(e);
      },
      params["appId"].get<std::string>(), debugDevice());
  // These say only that the network was asked to start. initialized follows with the "init" event,
  // and until then isLoaded answers false and every show is refused.
  valid = started = true;
}

bool AdsAdmob::isLoaded(const std::string& format) const {
  return initialized && network_ && network_->isLoaded(format);
}

bool AdsAdmob::showInterstitial() {
  if (!isLoaded("interstitial")) return false;
  return network_->show("interstitial");
}

bool AdsAdmob::showBanner(const Json& options) {
  if (!isLoaded("banner")) return false;
  const Json* position = member(options, "position");
  return network_->show("banner", position && position->is_string() ? position->get<std::string>() : "bottom");
}

bool AdsAdmob::hideBanner(const Json&) {
  if (network_) network_->hide("banner");
  return false;
}

bool AdsAdmob::showRewardedVideo(AdsCallback onReward) {
  if (!isLoaded("rewardedVideo")) return false;
  if (!network_->show("rewardedVideo")) return false;
  // Kept only once the network has accepted the show; a refused one leaves the earlier callback in
  // place.
  videoReward_ = std::move(onReward);
  return true;
}

std::optional<std::string> AdsAdmob::adUnitFor(const std::string& format) const {
  // A debug device uses the sample units alone: when none is set for the format there is no
  // fallback to the entry's own unit, and nothing is loaded.
  if (debugDevice()) {
    const Json* units = member(run_.runtime().settings(), "adNetworkSampleAdUnits");
    const Json* unit = units ? member(*units, format) : nullptr;
    if (nonEmptyText(unit)) return unit->get<std::string>();
    run_.use<Logger>().debug(kTag, "No sample ad unit set for", format);
    return std::nullopt;
  }
  const Json* record = member(params, format);
  if (record && nonEmptyText(member(*record, "adUnitId"))) return (*record)["adUnitId"].get<std::string>();
  run_.use<Logger>().warning(kTag, "CAN'T LOAD", format);
  return std::nullopt;
}

void AdsAdmob::settleConsent(const ConsentFormStatus& status) { consentObtained = consentGiven(status); }

// The form is asked for once per start, however many loads and timers find it called for.
void AdsAdmob::requestConsentForm() {
  // Without a network the flag stays unset, so a later call can still ask for the form.
  if (consentFormRequested_ || !network_) return;
  consentFormRequested_ = true;
  network_->loadConsentForm();
}

void AdsAdmob::load(const std::optional<std::string>& format) {
  if (!format || isLoaded(*format)) return;
  if (!network_) {
    run_.use<Logger>().debug(kTag, "Cant load. Admob not initialized");
    return;
  }
  // Tests whether consent has been settled at all, not whether it was given: a settled false skips
  // this block too. While a form is called for the value stays open, and the next load reads the
  // status again.
  if (!consentObtained) {
    ConsentFormStatus status = network_->consentFormStatus();
    if (formCalledFor(status)) requestConsentForm();
    else settleConsent(status);
  }
  auto unit = adUnitFor(*format);
  if (!unit) return;
  bool forKids = platform::truthy(member(params, "for_kids"));
  platform::services::AdLoadOptions options;
  options.adUnitId = *unit;
  options.childDirected = options.designedForFamilies = forKids;
  // Consent that is still open is reported as not given, so loading does not wait for the form.
  options.hasUserConsent = consentObtained.value_or(false);
  network_->load(*format, options);
}

void AdsAdmob::afterConsentUpdate() {
  // The timer has fired, so its id is cleared and the destructor has nothing to cancel.
  consentTimer_ = 0;
  ConsentFormStatus status = network_->consentFormStatus();
  settleConsent(status);
  if (formCalledFor(status)) requestConsentForm();
}

void AdsAdmob::adListener(const AdEvent& event) {
  AdsEvent e{event.phase, event.type, event.provider, event.isError};
  if (event.phase == "init") {
    run_.use<Logger>().log(kTag, "Successfully initialized");
    platform::services::ConsentDebugSettings debug;
    if (debugDevice()) {
      debug.geography = "EEA";
      const Json* id = member(run_.runtime().settings(), "adNetworkTestDeviceId");
      if (id && id->is_string() && isTestDeviceId(id->get<std::string>())) debug.testDeviceIds = {id->get<std::string>()};
      else if (id) run_.use<Logger>().warning(kTag, "adNetworkTestDeviceId is not 32 upper-case hex digits; ignored");
    }
    network_->updateConsentInformation(true, debug);
    std::weak_ptr<bool> alive = alive_;
    // updateConsentInformation hands back no result here, so the status is read 500 ms later.
    consentTimer_ = run_.runtime().timers().performWithDelay(kConsentDelayMs, [this, alive](platform::TimerEvent&) {
      if (!alive.expired()) afterConsentUpdate();
    });
    // Set before the loads and onInit: isLoaded answers false without it, so load would not notice
    // a format already loaded and a show from the callback would be refused.
    initialized = true;
    for (const char* format : kFormats) load(std::string(format));
    callbacks_->onInit(e);
  } else if (event.phase == "closed") {
    // Dropped at closing so that it cannot be called for a later video; a reward arriving after
    // this reaches only the general callback.
    if (event.type == "rewardedVideo") videoReward_ = nullptr;
    load(event.type);
    callbacks_->onClosed(e);
  } else if (event.phase == "reward") {
    callbacks_->onReward(e);
    if (videoReward_) videoReward_(e);
  } else if (event.phase == "displayed") {
    callbacks_->onDisplayed(e);
  } else if (event.phase == "clicked") {
    callbacks_->onClicked(e);
  } else if (event.phase == "loaded" && event.type == "consentForm") {
    // The form is shown once per object; further "loaded" events for it are ignored.
    if (consentFormShown_) return;
    consentFormShown_ = true;
    network_->showConsentForm();
  }
}

}  // namespace tamsel::ads
