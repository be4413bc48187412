/*
 * Carries out alerts, links and system-bar settings, writing each accepted one to the event log
 * before acting on it. Only alerts and http or https links go on to SDL, and only when there is a
 * window. The bar settings are just stored and logged.
 */
#include "platform/native.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/net/url.hpp"

namespace platform {

void Native::showAlert(const std::string& title, const std::string& text, const std::vector<std::string>& buttons,
                       std::function<void(int)> onClose) {
  log_.record("alert", {{"title", title}, {"text", text}});
  // Without a window nobody can press a button, so onClose is not called.
  if (!window_) return;
  std::vector<SDL_MessageBoxButtonData> bs;
  for (size_t i = 0; i < buttons.size(); ++i)
    bs.push_back(SDL_MessageBoxButtonData{0, static_cast<int>(i + 1), buttons[i].c_str()});
  SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION, nullptr, title.c_str(), text.c_str(),
                          static_cast<int>(bs.size()), bs.data(), nullptr};
  int pressed = 0;
  if (SDL_ShowMessageBox(&data, &pressed) == 0 && onClose) onClose(pressed);
}

bool Native::openURL(const std::string& url) {
  if (url.empty()) return false;
  std::string scheme = net::schemeOf(url);
  if (!net::isAllowedExternalScheme(url)) {
    log_.record("console", {{"line", "openURL refused a link of scheme '" + scheme + "'"}});
    return false;
  }
  log_.record("url", {{"url", url}});
  // An allowed link of another scheme is only logged, yet the answer is still true.
  if (window_ && (scheme == "http" || scheme == "https")) SDL_OpenURL(url.c_str());
  return true;
}

void Native::setStatusBarHidden(bool hidden) {
  statusBarHidden_ = hidden;
  log_.record("statusBar", {{"hidden", hidden}});
}

void Native::setAndroidSystemUiVisibility(const std::string& mode) {
  uiVisibility_ = mode;
  log_.record("systemUi", {{"mode", mode}});
}

}  // namespace platform
