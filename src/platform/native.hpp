#pragma once
// Native services: alerts, opening links in the system, the status bar, the Android
// system-bar mode. In headless runs they only record what they were asked.
#include <functional>
#include <string>
#include <vector>

#include "platform/event_log.hpp"

namespace platform {

class Native {
 public:
  Native(EventLog& log, bool window) : log_(log), window_(window) {}

  // Shows an alert; `onClose` receives the index (from 1) of the button pressed. In headless
  // runs no button is pressed.
  void showAlert(const std::string& title, const std::string& text, const std::vector<std::string>& buttons = {"OK"},
                 std::function<void(int)> onClose = {});
  // Opens a link in the system when its scheme is allowed (http, https, market, amzn,
  // itms-apps, itms); answers whether it was handed on. An empty link does nothing.
  bool openURL(const std::string& url);
  void setStatusBarHidden(bool hidden);
  // "immersiveSticky" and the like; recorded, meaningful only on Android.
  void setAndroidSystemUiVisibility(const std::string& mode);
  bool statusBarHidden() const { return statusBarHidden_; }
  const std::string& systemUiVisibility() const { return uiVisibility_; }

 private:
  EventLog& log_;
  bool window_;
  bool statusBarHidden_ = false;
  std::string uiVisibility_ = "default";
};

}  // namespace platform
