#pragma once
// tamsel.popups.consent_popup: a dialog drawn in code that asks the user to agree to the use of
// data, with a title, a text, an OK button and a learn-more button over a blocking background.
// The popup never removes itself; its callbacks decide what happens.
#include <functional>
#include <string>

#include "platform/display/object.hpp"
#include "platform/run.hpp"

namespace tamsel::popups {

class ConsentPopup {
 public:
  explicit ConsentPopup(platform::Run& run);

  using Callback = std::function<void(platform::Event&)>;
  // The whole popup, drawn at once, in a new group that is inserted nowhere. The texts come
  // translated; each callback runs with the touch event when a touch ends on its button. A
  // text too tall for the panel grows beyond it: nothing is clipped or shrunk. A button label
  // too wide for its button is set smaller than its size 16 so that it fits.
  platform::GroupPtr create(const std::string& translatedTitle, const std::string& translatedText,
                            const std::string& translatedOk, const std::string& translatedLearn, Callback callbackOk,
                            Callback callbackLearn);

 private:
  platform::Run& run_;
};

}  // namespace tamsel::popups
