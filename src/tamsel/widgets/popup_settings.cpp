/*
 * Builds the settings popup as one group and carries each press on its buttons to the
 * configuration state or to a link. The constructor fixes the button and label sizes, openSettings
 * stacks the buttons through addButton, and the press handlers lead to act. act flips and repaints
 * a toggle or runs an action, going through openGate first where the parent gate is asked for.
 * popup_ and buttons_ belong to the popup opened last.
 */
#include "tamsel/widgets/popup_settings.hpp"

#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "tamsel/configuration/app.hpp"
#include "tamsel/configuration/state.hpp"
#include "tamsel/fonts/fonts.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/popups/popup_hooks.hpp"
#include "tamsel/widgets/code_drawn.hpp"
#include "tamsel/widgets/popup_parent_gate.hpp"

namespace tamsel::widgets {

namespace cd = code_drawn;

namespace {

constexpr float kGap = 5;
constexpr float kRadius = 10;
constexpr float kBorder = 2;

struct Colours {
  const char *fill, *border, *label;
};
constexpr Colours kOn{"#0C4063", "#0C4063", "#ffffff"};
constexpr Colours kOff{"#ffffff", "#0C4063", "#0C4063"};
constexpr Colours kAction{"#E29C00", "#E29C00", "#ffffff"};

std::string upper(std::string s) {
  // std::toupper is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char first.
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Makes a group name of a label: "privacy policy" becomes "privacy_policy".
std::string objectName(std::string label) {
  for (auto& c : label)
    if (c == ' ') c = '_';
  return label;
}

}  // namespace

PopupSettings::PopupSettings(platform::Run& run) : run_(run) {
  auto& g = run.use<Globals>();
  auto& fonts = run.use<fonts::Fonts>();
  buttonW_ = 0.3f * g.w;
  buttonH_ = 0.1f * g.h;
  // The longest of the four labels, in the capitals they are drawn in, sets one text size that
  // fits them all.
  labelSize_ =
      static_cast<float>(fonts.getOptimalSize(fonts.defaultFont, "PRIVACY POLICY", 0.9f * buttonW_, 0.9f * buttonH_));
}

platform::GroupPtr PopupSettings::openSettings() {
  auto& hooks = run_.use<popups::PopupHooks>();
  auto& state = run_.use<configuration::State>();
  hooks.soundFile(kSound);
  auto group = platform::newGroup();
  group->name = "popup_settings";
  cd::addDimming(run_, *group);
  auto background = cd::addBackground(run_, *group, PopupParentGate::kBackground);
  cd::addCloseButton(run_, *group, *background, PopupParentGate::kClose, [this, weak = std::weak_ptr(group)] {
    auto self = weak.lock();
    if (!self || self->isRemoved()) return;
    run_.use<popups::PopupHooks>().soundFile(kSound);
    // popup_ still points at the removed group until the next openSettings, which is why openGate
    // tests isRemoved before using it.
    self->removeSelf();
  });
  popup_ = group;
  // The press handlers hold their Button weakly, so clearing the list lets go of the buttons of an
  // earlier popup.
  buttons_.clear();

  platform::Run* run = &run_;
  // Button groups are placed by their centre: from the background's top edge go 20 down, then half
  // a button. With the background centre at 160, a shown height of 256 and buttons 32 high, the
  // first lies at 160 - 128 + 20 + 16 = 68 and the next at 68 + 37 = 105.
  float y = background->y - cd::shownHeight(*background) / 2 + 20 + buttonH_ / 2;
  addButton(*group, "sound", true, false, platform::truthy(state.isSoundEnabled()),
            [run] { run->use<configuration::State>().enableSound(true); },
            [run] { run->use<configuration::State>().enableSound(false); }, y);
  y += buttonH_ + kGap;
  addButton(*group, "parent gate", true, true, platform::truthy(state.isUsingParentGate()),
            [run] { run->use<configuration::State>().useParentGate(true); },
            [run] { run->use<configuration::State>().useParentGate(false); }, y);
  y += buttonH_ + kGap;
  // The link is looked up at the press, not when the popup opens. An action has no off side, hence
  // the nullptr.
  addButton(*group, "privacy policy", false, true, false,
            [this] { openLink("gotoPolicy:", run_.use<configuration::App>().getLinkPrivacyPolicy()); }, nullptr, y);
  y += buttonH_ + kGap;
  addButton(*group, "rate", false, true, false,
            [this] { openLink("gotoStorePage:", run_.use<configuration::App>().getLink()); }, nullptr, y);
  run_.runtime().display().stage().insert(group);
  return group;
}

std::shared_ptr<PopupSettings::Button> PopupSettings::addButton(platform::Group& parent, std::string label,
                                                                bool toggle, bool requiresGate, bool on,
                                                                std::function<void()> onAction,
                                                                std::function<void()> offAction, float y) {
  auto& g = run_.use<Globals>();
  auto& fonts = run_.use<fonts::Fonts>();
  auto button = std::make_shared<Button>();
  button->label = label;
  button->toggle = toggle;
  button->requiresGate = requiresGate;
  button->on = on;
  button->onAction = std::move(onAction);
  button->offAction = std::move(offAction);
  button->group = platform::newGroup(&parent);
  button->group->name = objectName(label);
  button->group->x = g.centerX;
  button->group->y = y;
  // The shape must be added before the text, as paint finds them as children 0 and 1.
  auto shape = platform::newRoundedRect(button->group.get(), 0, 0, buttonW_, buttonH_, kRadius);
  shape->strokeWidth = kBorder;
  platform::newText(button->group.get(), upper(label), 0, 0, fonts.defaultFont, labelSize_, 0, "center");
  // Needs both children in place, and gives the button its first colours.
  paint(*button);
  // The Button owns the group the handler is attached to, so a shared pointer in the handler would
  // make the two keep each other alive.
  std::weak_ptr<Button> weak = button;
  cd::onPress(run_, button->group, [this, weak] {
    if (auto b = weak.lock(); b && !b->group->isRemoved()) act(b);
  });
  buttons_.push_back(button);
  return button;
}

void PopupSettings::paint(Button& button) {
  // An action button takes its colours whatever `on` says; only a toggle looks at it.
  const Colours& c = !button.toggle ? kAction : button.on ? kOn : kOff;
  auto shape = std::static_pointer_cast<platform::RoundedRect>(button.group->childAt(0));
  auto text = std::static_pointer_cast<platform::Text>(button.group->childAt(1));
  shape->fill = platform::paintFromHex(c.fill);
  shape->strokeColor = platform::parseColor(c.border);
  // A label colour that cannot be parsed leaves the text in the colour it had.
  if (auto colour = platform::parseColor(c.label)) text->color = *colour;
}

void PopupSettings::act(const std::shared_ptr<Button>& button) {
  if (button->toggle) {
    std::weak_ptr<Button> weak = button;
    // May run much later, after the gate has been answered, so it holds the button weakly and does
    // nothing when that is gone. Until then the toggle stays on, in its state as well as in its
    // look; a wrong key or a closed gate therefore needs no undoing.
    auto switchOff = [this, weak] {
      auto b = weak.lock();
      if (!b) return;
      b->on = false;
      paint(*b);
      if (b->offAction) b->offAction();
    };
    // Switching on never asks for the gate, even for a button with requiresGate; only switching
    // off does.
    if (!button->on) {
      button->on = true;
      paint(*button);
      if (button->onAction) button->onAction();
    } else if (!button->requiresGate) {
      switchOff();
    } else {
      openGate(switchOff);
    }
    return;
  }
  run_.use<Logger>().log(kTag, "actionButton");
  // The setting is read at each press, so switching the parent gate off in this popup frees the
  // two actions at once.
  if (button->requiresGate && platform::truthy(run_.use<configuration::State>().isUsingParentGate())) {
    openGate(button->onAction);
  } else if (button->onAction) {
    button->onAction();
  }
}

void PopupSettings::openGate(std::function<void()> onRight) {
  // When a gate is already open, its own group comes back and onRight is dropped, because that
  // gate keeps its first callback.
  auto gate = run_.use<PopupParentGate>().openParentGate(std::move(onRight));
  // The gate lies in the popup, so taking the popup away takes its gate too.
  if (popup_ && !popup_->isRemoved()) popup_->insert(gate);
}

void PopupSettings::openLink(const std::string& what, const std::optional<std::string>& link) {
  // Logged even when there is no link; in that case nothing is opened.
  run_.use<Logger>().log(kTag, what, link);
  if (link) run_.runtime().native().openURL(*link);
}

}  // namespace tamsel::widgets
