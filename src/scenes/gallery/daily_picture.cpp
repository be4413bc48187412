// Gallery host "daily_picture": DailyFreeLevel made for the game's package. It shows whether a
// picture can be given, gives it on a tap of the button, and lists every picture given so far
// with its thumbnail. The list and the files come from the maker's server (a setting).
#include <memory>
#include <sstream>

#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "scenes/gallery/host.hpp"
#include "tamsel/configuration/app.hpp"
#include "tamsel/daily_level/DailyFreeLevel.hpp"
#include "tamsel/fonts/fonts.hpp"

namespace scenes::gallery {

namespace {

constexpr float kThumb = 64, kRefreshMs = 250;

// The display follows daily_ by polling: refresh runs after build, after each tap on the button
// and on a repeating timer. shown_ is the number of pictures the rows in list_ were last built
// for.
class DailyPictureHost : public Host {
 public:
  using Host::Host;

 protected:
  void build(platform::Group& view, const platform::Bounds& area) override {
    auto& fonts = run_.use<tamsel::fonts::Fonts>();
    area_ = area;
    float cx = (area.xMin + area.xMax) / 2;
    status_ = platform::newText(&view, "", cx, area.yMin + 24, fonts.defaultFont, 16);
    status_->name = "daily_status";
    status_->setFillColor(0.15f, 0.15f, 0.2f);
    give_ = platform::newGroup(&view);
    give_->name = "daily_give";
    give_->x = cx;
    give_->y = area.yMin + 70;
    auto plate = platform::newRoundedRect(give_.get(), 0, 0, 200, 44, 10);
    plate->fill = platform::paintFromHex("#5DA271");
    platform::newText(give_.get(), "give the picture", 0, 0, fonts.defaultFont, 18);
    give_->addEventListener(platform::EventType::Tap, [this](platform::Event&) {
      // Asks canShow again, because the button's look may be up to one refresh interval old and a
      // dimmed button still takes taps.
      if (daily_ && daily_->canShow()) {
        daily_->rewardDailyFreeLevel();
        note("picture given");
      } else {
        note("no picture to give now");
      }
      refresh();
      return true;
    });
    list_ = platform::newGroup(&view);
    list_->name = "daily_given";

    // The name comes as JSON and may be something other than a string, so its type is checked
    // before get reads it as one.
    platform::Json package = run_.use<tamsel::configuration::App>().getPackageName();
    daily_ = std::make_unique<tamsel::daily_level::DailyFreeLevel>(run_, package.is_string() ? package.get<std::string>() : "");
    // No real count equals -1, so the first refresh after a build gets past the count check and
    // fills the new list_.
    shown_ = -1;
    refresh();
    // The list and the files arrive over the network: look again a few times a second.
    run_.runtime().timers().performWithDelay(kRefreshMs, [this](platform::TimerEvent&) { refresh(); }, 0, view.weak_from_this());
  }

  void cleanUp() override {
    // Nothing here cancels the refresh timer. A tick that still comes after this finds daily_ null
    // and returns before it touches the released objects.
    daily_.reset();
    status_.reset();
    give_.reset();
    list_.reset();
  }

 private:
  void refresh() {
    if (!daily_ || !status_) return;
    bool can = daily_->canShow();
    std::string text = can ? "a picture can be given" : daily_->hasRewardedFreebieToday() ? "given today; next one tomorrow"
                                                                                          : "no picture ready";
    status_->setText(text);
    give_->alpha = can ? 1.0f : 0.5f;
    auto given = daily_->getRewardedFreeLevelsAndPath();
    int count = given ? static_cast<int>(given->levels.size()) : 0;
    // Most ticks end here, with only the status text and the button's alpha updated. The rows are
    // rebuilt from nothing when the count changes; a null result counts as 0 and leaves the list
    // empty.
    if (count == shown_) return;
    shown_ = count;
    while (list_->numChildren() > 0) list_->childAt(0)->removeSelf();
    if (!given) return;
    auto& display = run_.runtime().display();
    auto& fonts = run_.use<tamsel::fonts::Fonts>();
    int row = 0;
    for (auto& [position, entry] : given->levels) {
      // Rows are 64 + 10 = 74 units apart: the first is centred 130 below the top of the area, the
      // second 204.
      float y = area_.yMin + 130 + row * (kThumb + 10);
      std::string thumb = entry.value("thumbnailPath", "");
      // Without an image the row still gets its label and keeps its place, so the rows below do
      // not move up.
      if (auto img = display.newImageRect(list_.get(), thumb, kThumb, kThumb, given->folder)) {
        img->x = area_.xMin + 20 + kThumb / 2;
        img->y = y;
      }
      std::ostringstream label;
      // dump writes the id as JSON whatever its type: a string appears in quotes, and an entry
      // with no id shows null.
      label << "#" << position << "  id " << entry.value("id", platform::Json()).dump();
      auto t = platform::newText(list_.get(), label.str(), area_.xMin + 30 + kThumb, y, fonts.defaultFont, 15);
      t->anchorX = 0;
      t->setFillColor(0.15f, 0.15f, 0.2f);
      // Counted apart from position, which is the key in levels and need not run without gaps.
      ++row;
    }
  }

  platform::Bounds area_;
  std::unique_ptr<tamsel::daily_level::DailyFreeLevel> daily_;
  std::shared_ptr<platform::Text> status_;
  platform::GroupPtr give_, list_;
  int shown_ = -1;
};

}  // namespace

GALLERY_DEFINE_HOST(daily_picture, DailyPictureHost)

}  // namespace scenes::gallery
