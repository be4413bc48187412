#pragma once
// tamsel.crosspromo.CrossPromoWidget: the two widgets that show the maker's other apps from
// the house ads of the ad manager: the horizontal bar of app icons along the bottom of the
// menu, and the one-app promotion panel for a screen's bottom-right corner. A tap on an icon
// opens the app's store page; the panel opens a focused app's page or the more-games scene.
// Both go through the parental gate first while "useParentGate" is on. Log tag
// "CROSS PROMO WIDGET".
//
// The objects that act carry their house ad as fields["app"] (NativeAdRecord::toJson) and
// their action as fields["action"] ("openApp" or "moreGames").
#include "platform/display/object.hpp"
#include "platform/events.hpp"
#include "platform/run.hpp"
#include "tamsel/ads/NativeAdRecord.hpp"

namespace tamsel::crosspromo {

class CrossPromoWidget {
 public:
  static constexpr const char* kTag = "CROSS PROMO WIDGET";

  explicit CrossPromoWidget(platform::Run& run) : run_(run) {}

  // The bar (group at x = centerX, y = h - h / 16), or an empty group at y = h - 5 when no
  // house app can be shown. Not inserted anywhere.
  platform::GroupPtr newHorizontalBar();
  // The panel, scaled 0.9 in the bottom-right corner, or an empty group at y = bottomSide - 5
  // when there is no house ad. Not inserted anywhere.
  platform::GroupPtr newPanel();

  // Opens the link of the target's house ad (behind the gate when it is on). Consumes the event.
  bool onFocusedAppClick(platform::Event& event);
  // Goes to the more-games scene (behind the gate when it is on). Consumes the event.
  bool onMoreGames(platform::Event& event);
  // The touch handler: "began" takes the touch focus, "ended" releases it and runs the target's
  // action (also when the finger left the target); a touch the system cancels only releases
  // the focus. Consumes every phase.
  bool crossPromoClicked(platform::Event& event);
  // A record that the ad manager filled with one house ad (empty when there is none).
  ads::NativeAdRecord getNativeAd();

 private:
  platform::Run& run_;
};

}  // namespace tamsel::crosspromo
