/*
 * Brings the game up inside a run and then reacts to system, resize, key and error events. The
 * constructor fixes the order: modules, stored state and platform choices, scene registration, and
 * last the listeners, which also enter the first scene. On Android that entry waits for a resize
 * or a timer, whichever comes first; elsewhere it happens at once. The entered_ flag is shared by
 * both ways, so the first scene is entered only once.
 */
#include "app/main.hpp"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "app/scenes.hpp"
#include "app/template.hpp"
#include "scenes/menu.hpp"
#include "scenes/splash.hpp"
#include "tamsel/PackageHandler.hpp"
#include "tamsel/analytics/analytics.hpp"
#include "tamsel/analytics/submit_error.hpp"
#include "tamsel/assert.hpp"
#include "tamsel/configuration/app.hpp"
#include "tamsel/configuration/state.hpp"
#include "tamsel/factory.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/helpers.hpp"
#include "tamsel/imageresources/image_resources.hpp"
#include "tamsel/init.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/sound/sound.hpp"
#include "tamsel/stathat.hpp"
#include "tamsel/system_info.hpp"
#include "tamsel/ui/ui.hpp"

namespace app {

using platform::Json;
using tamsel::configuration::App;
using tamsel::configuration::State;

namespace {

constexpr const char* kCaptureKey = "c";
constexpr const char* kCaptureFolder = "Photos";  // the simulator's photo library, in the data folder

// Rounds down to whole seconds, so 12.9 becomes 12; used for the creation time and the random
// seed.
long long wholeSeconds(platform::Runtime& rt) { return static_cast<long long>(std::floor(rt.epochSeconds())); }

// A debug device sees only the report and a player only the apology with the short message, so the
// caller may leave the report empty for players.
std::string alertText(const std::string& shortMessage, const std::string& report, bool debugDevice) {
  if (debugDevice) return report;
  return "Sorry about this, you have found an error. This error has been logged and we will do our best to correct "
         "is as soon as possible. \n\n" +
         shortMessage;
}

}  // namespace

// Each step relies on the ones before it: applyStartState picks the scene names, registerScenes
// makes them known so that the requested one can be checked, and installListeners goes to the
// chosen scene.
Main::Main(platform::Run& run) : run_(run) {
  auto& rt = run.runtime();
  rt.native().setStatusBarHidden(true);
  rt.scenes().recycleOnSceneChange = true;
  prepareModules();
  applyStartState();
  registerScenes(run);
  if (!startScene_.empty()) {
    // An unknown requested scene does not stop the start: the default stays in place and the
    // mistake is told on both stderr and the run's console.
    if (rt.scenes().isRegistered(startScene_)) firstScene_ = startScene_;
    else {
      std::string line = "--start-scene names no scene: " + startScene_ + "; starting with " + firstScene_;
      std::fprintf(stderr, "pellomar: %s\n", line.c_str());
      rt.console("main: " + line);
    }
  }
  // The first scene's background is its largest picture: it decodes while the rest starts.
  if (firstScene_ == "scenes.menu") rt.display().decodeAhead(scenes::Menu::kBackground);
  else if (firstScene_ == "scenes.splash") rt.display().decodeAhead(scenes::Splash::kBackground);
  installListeners();
}

// The listeners, the timer and the error handler capture this, so they must be gone before the
// object is; otherwise a later event would call into freed memory.
Main::~Main() {
  auto& rt = run_.runtime();
  rt.listeners().remove(systemListener_);
  rt.listeners().remove(resizeListener_);
  rt.listeners().remove(keyListener_);
  if (startTimer_) rt.timers().cancel(startTimer_);
  rt.setUnhandledErrorListener({});
}

bool Main::startTimerPending() const { return startTimer_ && run_.runtime().timers().pending(startTimer_); }

// Runs before applyStartState so that the logger, the helpers and the configuration are in place
// when the stored state is read. The log level depends on Helpers, which is why it is set after
// the modules are fetched.
void Main::prepareModules() {
  run_.use<tamsel::Init>();
  auto& logger = run_.use<tamsel::Logger>();
  run_.use<tamsel::ui::UI>();
  auto& helpers = run_.use<tamsel::Helpers>();
  run_.use<tamsel::Factory>();
  run_.use<tamsel::analytics::Analytics>();
  run_.use<App>();
  logger.setGlobalLogLevel(static_cast<int>(helpers.isDebugDevice() ? tamsel::Level::DUMP : tamsel::Level::WARNING));
  // Unbuffered output shows each line at once, even when stdout is a pipe or a file.
  if (run_.use<tamsel::Globals>().onSimulator) std::setvbuf(stdout, nullptr, _IONBF, 0);
}

// Settles what the first scene depends on: random seed, platform flags, screen coordinates, parent
// gate, packages, ads, images and sound. The template comes last, when all of these are set up.
void Main::applyStartState() {
  auto& rt = run_.runtime();
  auto& globals = run_.use<tamsel::Globals>();
  auto& state = run_.use<State>();
  auto& app = run_.use<App>();
  auto& logger = run_.use<tamsel::Logger>();
  // Written only when absent, so later starts keep the time of the first one.
  if (state.get("creation_time").is_null()) state.set("creation_time", wholeSeconds(rt));
  // A seed given to the run (tests, demos) keeps the run repeatable; otherwise the clock seeds it.
  if (rt.options().seed == 0) rt.seedRandom(static_cast<std::uint32_t>(wholeSeconds(rt)));
  if (globals.onSimulator) run_.use<tamsel::SystemInfo>().simulate("google");
  rt.backQuits = globals.onAndroid;
  // The simulator skips the splash and opens on the menu. This is the default that a valid
  // requested scene replaces.
  firstScene_ = globals.onSimulator ? "scenes.menu" : "scenes.splash";
  // Outside the simulator a requested start scene is ignored without a message.
  if (!rt.options().startScene.empty() && rt.system().profile().environment == "simulator")
    startScene_ = rt.options().startScene;

  auto& ui = run_.use<tamsel::ui::UI>();
  ui.refreshGlobalScreenCoordinates();
  globals.USE_IMMERSIVE = true;

  logger.log("use parent gate", state.get(State::Keys::PARENT_GATE));
  // A stored answer is kept as it is. Without one, the gate is turned on only for a kids game on
  // Amazon; a kids game on another platform passes false.
  if (state.get(State::Keys::PARENT_GATE).is_null()) {
    Json kids = app.isKidsGame();
    // No kids flag at all stores nothing: the same test runs again at the next start.
    if (!kids.is_null()) state.useParentGate(platform::truthy(kids) && globals.onAmazon);
  }
  run_.use<tamsel::PackageHandler>().getPackages();
  run_.use<tamsel::Factory>().initializeAds();

  // Only a failed assertion is tolerated here; any other exception leaves the constructor and ends
  // the start.
  try {
    run_.use<tamsel::imageresources::ImageResources>().init(app.getImageConfig());
  } catch (const tamsel::AssertionError&) {
    // The image module has logged the missing block; start-up goes on without image lookups.
  }
  auto& sound = run_.use<tamsel::sound::Sound>();
  sound.init(app.getSoundConfig(), true);

  run_.use<Template>();
}

// Listeners go in before the first scene is entered, so events and errors during that entry
// already reach them. Their ids are kept for the destructor.
void Main::installListeners() {
  auto& rt = run_.runtime();
  // Answering false leaves the event unhandled; the resize listener does the same.
  systemListener_ = rt.listeners().add(platform::EventType::System, [this](platform::Event& e) {
    onSystem(e);
    return false;
  });
  if (rt.system().profile().environment == "simulator")
    keyListener_ = rt.listeners().add(platform::EventType::Key, [this](platform::Event& e) { return onCaptureKey(e); });
  run_.use<tamsel::Stathat>();
  rt.setUnhandledErrorListener([this](const platform::UnhandledError& e) { return onUnhandledError(e.message); });
  resizeListener_ = rt.listeners().add(platform::EventType::Resize, [this](platform::Event&) {
    onResize();
    return false;
  });
  // The timer is the fallback for a device that sends no resize: it calls the same onResize, so
  // both ways measure the screen before the first scene is built.
  if (run_.use<tamsel::Globals>().onAndroid) {
    startTimer_ = rt.timers().performWithDelay(kAndroidStartDelayMs, [this](platform::TimerEvent&) { onResize(); });
  } else {
    // Set before the scene change so that a later resize only refreshes the layout and does not
    // enter the first scene again.
    entered_ = true;
    rt.scenes().gotoScene(firstScene_);
  }
}

// Suspending saves as well as exiting, because a mobile system may end a suspended app without any
// further event.
void Main::onSystem(const platform::Event& e) {
  if (e.type == platform::SystemEvent::ApplicationExit || e.type == platform::SystemEvent::ApplicationSuspend) {
    run_.use<State>().save();
  } else if (e.type == platform::SystemEvent::ApplicationResume || e.type == platform::SystemEvent::ApplicationStart) {
    run_.use<tamsel::ui::UI>().immersiveMode();
  }
}

// Serves real resizes and the Android start timer alike. Whichever comes first cancels the timer
// and enters the first scene; later calls only restore immersive mode, refresh the coordinates and
// run the template's hook.
void Main::onResize() {
  auto& rt = run_.runtime();
  if (startTimer_) {
    rt.timers().cancel(startTimer_);
    startTimer_ = 0;
  }
  auto& ui = run_.use<tamsel::ui::UI>();
  ui.immersiveMode();
  ui.refreshGlobalScreenCoordinates();
  // The hook may be unset, and calling an empty function would throw. It runs after the refresh,
  // so it sees the new coordinates.
  if (auto& hook = run_.use<Template>().onResize) hook();
  if (!entered_) {
    entered_ = true;
    rt.scenes().gotoScene(firstScene_);
  }
}

bool Main::onCaptureKey(const platform::Event& e) {
  // Only the capture key counts as handled, so the simulator's back key still reaches the
  // system as it does on a device.
  if (e.keyName != kCaptureKey) return false;
  // Acts on release only, so holding the key down takes one picture; the press is still reported
  // as handled.
  if (e.keyPhase == platform::KeyPhase::Up) {
    auto& rt = run_.runtime();
    std::filesystem::path folder = std::filesystem::path(rt.files().dataDir()) / kCaptureFolder;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Numbered after the captures already in the library, so none is written over.
    std::filesystem::path file;
    // With captures_ at 0 and capture-1 and capture-2 on disk, the loop stops at capture-3, and
    // the next capture starts looking from 4.
    do file = folder / ("capture-" + std::to_string(++captures_) + ".png");
    while (std::filesystem::exists(file, ec));
    rt.saveScreenshot(file.string());
    rt.console("capturing screen");
  }
  return true;
}

// Counts the error, shows the alert and sends the report to analytics, answering true for every
// error.
bool Main::onUnhandledError(const std::string& message) {
  auto& logger = run_.use<tamsel::Logger>();
  bool debugDevice = run_.use<tamsel::Helpers>().isDebugDevice();
  auto& globals = run_.use<tamsel::Globals>();
  if (debugDevice) logger.debug(kTag, "unhandled error", message);
  run_.use<tamsel::Stathat>().count(globals.platform + " - Internal error", 1);
  using tamsel::analytics::SubmitError;
  // Analytics gets this full report on every device, while the alert shows details only on a debug
  // device.
  std::string report = logger.trim(SubmitError::unhandledErrorReport(message, logger.getHistory()));
  std::string shortMessage = logger.trim(message);
  // The alert is text, not HTML: it shows the report's plain form, with the message as it is.
  std::string readable = debugDevice ? logger.trim(SubmitError::unhandledErrorText(message, logger.getHistory())) : "";
  run_.runtime().native().showAlert("Error", alertText(shortMessage, readable, debugDevice));
  run_.use<tamsel::analytics::Analytics>().error(report, shortMessage);
  if (debugDevice) logger.debug(kTag, report);
  return true;
}

}  // namespace app
