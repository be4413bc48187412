/*
 * Builds the memory game's popups from plates, icons and captions and wires their taps.
 * createPopup stacks the parts from top to bottom, placing them by the measured sizes of their
 * neighbours, so a part has to be complete before the next one is placed. A button's origin is the
 * centre of its plate, while the size selector's is the centre of its caption. Toggles write the
 * stored state and the size selector steps the shared Config, so a popup built later starts from
 * the current values. Several tap handlers capture the builder itself, which therefore has to
 * outlive the popups it makes.
 */
#include "engines/memo/popups/base.hpp"

#include "engines/memo/config.hpp"
#include "engines/memo/layout.hpp"
#include "platform/display/display.hpp"
#include "tamsel/assert.hpp"
#include "tamsel/configuration/state.hpp"
#include "tamsel/fonts/fonts.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/sound/sound.hpp"
#include "tamsel/ui/ui.hpp"

namespace engines::memo::popups {

using platform::Json;
using tamsel::configuration::State;

namespace {

constexpr float kGap = 5;     // plate to caption
constexpr float kMargin = 10;  // between controls and from the screen's edges
constexpr const char* kOnColor = "#58b300";
constexpr const char* kOffColor = "#7f7f7f";

// Compares with a JSON true instead of converting, so a setting that holds something other than
// true reads as off.
bool isTrue(const Json& v) { return v == Json(true); }

// A string that cannot be parsed gives a default Color instead of failing.
platform::Color colour(const std::string& hex) { return platform::parseColor(hex).value_or(platform::Color{}); }

}  // namespace

// Changes only what is shown and isOn. It neither stores the setting nor runs callback, so a
// callback can call it without starting a loop. Both faces and the text have to exist by then.
void Toggle::toggle(bool toggleOn) {
  on->alpha = toggleOn ? 1.0f : 0.0f;
  off->alpha = toggleOn ? 0.0f : 1.0f;
  isOn = toggleOn;
  text->setText(title + (toggleOn ? " IS ON" : " IS OFF"));
}

PopupBase::PopupBase(platform::Run& run) : run_(run) {
  auto& fonts = run.use<tamsel::fonts::Fonts>();
  font_ = fonts.defaultFont;
  auto& g = run.use<tamsel::Globals>();
  // BUTTON_SIZE and font_ have to be set before the lines below, since iconSide() and the text
  // measurements depend on them.
  BUTTON_SIZE = sizingSide(g.w, g.h) / 8;
  countFontSize_ = fonts.calculateOptimalFontSize(2, iconSide(), font_).first;
  const float toggleHeight = BUTTON_SIZE + kGap + platform::measureText(font_, CAPTION_SIZE, "MUSIC IS ON").height;
  // A toggle stands with its plate's centre half its height below the margin (see createPopup).
  const float toggleBottom = kMargin + toggleHeight / 2 + toggleHeight - BUTTON_SIZE / 2;
  // With a button of 40 and a caption 10 high a toggle is 55 high. Its plate's centre stands at 10
  // + 27.5 = 37.5 and its lower edge 35 further down, at 72.5, so the title starts at 82.5 on a
  // portrait screen. A square screen counts as landscape and gets 10.
  titleTop_ = g.h > g.w ? toggleBottom + kMargin : kMargin;
}

std::shared_ptr<platform::RoundedRect> PopupBase::createButtonBg(const std::optional<std::string>& bgColor) {
  // The plate has no parent yet; the caller has to insert it and keeps its own pointer if it wants
  // to resize it later.
  auto plate = platform::newRoundedRect(nullptr, 0, 0, BUTTON_SIZE, BUTTON_SIZE, CORNER_RADIUS);
  plate->fill = bgColor ? platform::Paint::solid(colour(*bgColor)) : platform::Paint::solid({0, 0, 0, 0});
  plate->strokeColor = platform::Color{1, 1, 1, 1};
  plate->strokeWidth = 2;
  return plate;
}

std::shared_ptr<platform::Text> PopupBase::caption(platform::Group& parent, const std::string& text, float plateBottom) {
  auto t = platform::newText(&parent, text, 0, 0, font_, CAPTION_SIZE, 0, "center");
  // The height is known only once the text exists, so y is set afterwards. Below a plate ending at
  // 20, a caption 10 high gets its centre at 20 + 5 + 5 = 30.
  t->y = plateBottom + kGap + t->height() / 2;
  t->name = "caption";
  return t;
}

platform::ObjectPtr PopupBase::icon(platform::Group& parent, const std::string& file, float side) {
  std::string path = std::string(ICONS) + file;
  auto image = run_.runtime().display().newImage(&parent, path);
  // A missing picture costs only the icon: the callers here ignore the null result, and the button
  // keeps its plate, caption and taps.
  if (!image) {
    run_.use<tamsel::Logger>().warning(TAG, "cannot load the icon", path);
    return nullptr;
  }
  tamsel::ui::UI::resize(*image, side, side);
  return image;
}

platform::GroupPtr PopupBase::createActionBtn(platform::Group& group, const std::string& title, const std::string& iconFile,
                                              std::function<void(platform::Event&)> callback,
                                              const std::optional<std::string>& bgColor) {
  auto button = platform::newGroup(&group);
  button->name = title;
  // The plate goes in at 0, 0 and the caption hangs below it, so the group's origin is the plate's
  // centre and not the middle of the whole button.
  button->insert(createButtonBg(bgColor));
  icon(*button, iconFile, iconSide());
  caption(*button, title, BUTTON_SIZE / 2);
  // The wrapper lets a caller pass an empty callback: the tap then does nothing, where calling an
  // empty std::function would throw.
  run_.use<tamsel::ui::UI>().addTapEvent(button, [callback = std::move(callback)](platform::Event& e) {
    if (callback) callback(e);
  });
  return button;
}

std::shared_ptr<SizeSelector> PopupBase::createSizeButton(std::function<void()> callback) {
  auto selector = std::make_shared<SizeSelector>();
  selector->name = "SIZE";
  selector->caption = platform::newText(selector.get(), "SIZE", 0, 0, font_, CAPTION_SIZE, 0, "center");
  selector->plate = createButtonBg("#666666");
  selector->insert(selector->plate);
  selector->content = platform::newGroup(selector.get());
  auto& config = run_.use<Config>();
  // The count and the picture read as one phrase, such as "12 x " followed by the cards.
  selector->count = platform::newText(selector->content.get(), std::to_string(config.getBoard().items) + " x ", 0, 0,
                                      font_, static_cast<float>(countFontSize_), 0, "center");
  selector->count->name = "count";
  auto cards = run_.runtime().display().newImage(selector->content.get(), config.getCardsImageString());
  if (cards) {
    tamsel::ui::UI::resize(*cards, 0.9f * BUTTON_SIZE, 0.9f * BUTTON_SIZE);
    cards->name = "cards";
    selector->cards = cards;
  } else {
    run_.use<tamsel::Logger>().warning(TAG, "cannot load the cards picture", config.getCardsImageString());
  }
  selector->left = platform::newGroup(selector.get());
  selector->right = platform::newGroup(selector.get());
  selector->left->name = "left";
  selector->right->name = "right";
  // The loop goes over the addresses of the two members, so comparing with left tells which arrow
  // picture to load.
  for (auto* arrow : {&selector->left, &selector->right}) {
    icon(**arrow, *arrow == selector->left ? "arrow_left.png" : "arrow_right.png", iconSide());
    // The transparent square takes touches over the arrow's full area, even between the strokes of
    // the picture or when the picture could not be loaded.
    auto cover = platform::newRect(arrow->get(), 0, 0, iconSide(), iconSide());
    cover->alpha = 0;
    cover->isHitTestable = true;
  }
  layOutSizeSelector(*selector);

  // The handlers are attached to the selector's own children. A shared pointer in them would form
  // a cycle that keeps the selector alive after the popup is gone.
  std::weak_ptr<SizeSelector> weak = selector;
  auto step = [this, weak, callback](bool forward) {
    auto& config = run_.use<Config>();
    // The board changes first, then the text and layout, and the callback comes last, so the
    // callback already finds the new board in Config.
    forward ? config.nextBoard() : config.prevBoard();
    if (auto s = weak.lock()) {
      s->count->setText(std::to_string(config.getBoard().items) + " x ");
      layOutSizeSelector(*s);
    }
    if (callback) callback();
  };
  auto& ui = run_.use<tamsel::ui::UI>();
  // Plate and content both step forward because the content covers part of the plate; only the
  // left arrow steps back.
  ui.addTapEvent(selector->plate, [step](platform::Event&) { step(true); });
  ui.addTapEvent(selector->content, [step](platform::Event&) { step(true); });
  ui.addTapEvent(selector->right, [step](platform::Event&) { step(true); });
  ui.addTapEvent(selector->left, [step](platform::Event&) { step(false); });
  return selector;
}

// The count text can change width while the popup is open; the plate and arrows follow it.
void PopupBase::layOutSizeSelector(SizeSelector& s) {
  // With a caption 10 high and a button of 40 the plate's centre lies 5 + 5 + 20 = 30 below the
  // origin.
  const float plateY = s.caption->height() / 2 + kGap + BUTTON_SIZE / 2;
  const float textW = s.count->width();
  const float cardsW = s.cards ? s.cards->width() : 0;
  const float rowW = textW + (s.cards ? kGap + cardsW : 0);
  // A count 40 wide and a picture 36 wide make a row of 40 + 5 + 36 = 81 and a plate of 101. The
  // content then starts at -50.5 + 15 = -35.5, with the count centred 20 and the picture 63 to the
  // right of that point.
  const float plateW = rowW + 20;
  s.plate->setWidth(plateW);
  s.plate->x = 0;
  s.plate->y = plateY;
  s.content->x = -plateW / 2 + 15;
  s.content->y = plateY;
  s.count->x = textW / 2;
  if (s.cards) s.cards->x = textW + kGap + cardsW / 2;
  // The arrows touch the plate's edges from outside, so they move whenever its width does.
  s.left->x = -plateW / 2 - iconSide() / 2;
  s.right->x = plateW / 2 + iconSide() / 2;
  s.left->y = s.right->y = plateY;
}

platform::GroupPtr PopupBase::face(platform::Group& parent, const std::string& color, const std::string& iconFile) {
  auto f = platform::newGroup(&parent);
  f->insert(createButtonBg(color));
  icon(*f, iconFile, iconSide());
  return f;
}

// A tap does not flip the toggle by itself: it only runs callback, which has to call toggle() once
// the new value is stored. The initial state is shown without running callback.
std::shared_ptr<Toggle> PopupBase::createToggleButton(const std::string& title, const std::string& offColor,
                                                      const std::string& onColor, const std::string& offIcon,
                                                      const std::string& onIcon, std::function<void(Toggle&)> callback,
                                                      bool initialState) {
  auto t = std::make_shared<Toggle>();
  t->name = title;
  t->title = title;
  t->on = face(*t, onColor, onIcon);
  t->off = face(*t, offColor, offIcon);
  t->on->name = "on";
  t->off->name = "off";
  // The caption is placed by its height alone, so a later change between the ON and OFF texts
  // needs no new layout.
  t->text = caption(*t, title + " IS OFF", BUTTON_SIZE / 2);
  t->callback = std::move(callback);
  t->toggle(initialState);
  // The handler belongs to the toggle, so it holds the toggle weakly to avoid a cycle.
  std::weak_ptr<Toggle> weak = t;
  run_.use<tamsel::ui::UI>().addTapEvent(t, [weak](platform::Event&) {
    if (auto self = weak.lock(); self && self->callback) self->callback(*self);
  });
  return t;
}

std::shared_ptr<Toggle> PopupBase::createMusicBtn() {
  auto& state = run_.use<State>();
  return createToggleButton("MUSIC", kOffColor, kOnColor, "music_off.png", "music_on.png", [this](Toggle& t) {
    auto& state = run_.use<State>();
    // The new value is derived from the stored state and not from t.isOn, so the state decides
    // even if the face was out of step. State, sound system and face are then given the same
    // value.
    bool now = !state.isMusicEnabled();
    state.enableMusic(now);
    run_.use<tamsel::sound::Sound>().enableMusic(now);
    t.toggle(now);
  }, state.isMusicEnabled());
}

std::shared_ptr<Toggle> PopupBase::createSoundBtn() {
  auto& state = run_.use<State>();
  return createToggleButton("SOUND", kOffColor, kOnColor, "sound_off.png", "sound_on.png", [this](Toggle& t) {
    auto& state = run_.use<State>();
    // Same order as for music: store the value, apply it to Sound, then show it.
    bool now = !state.isSoundEnabled();
    state.enableSound(now);
    run_.use<tamsel::sound::Sound>().enableSound(now);
    t.toggle(now);
  }, state.isSoundEnabled());
}

std::shared_ptr<Toggle> PopupBase::createToddlerModeBtn(const PopupCallbacks& callbacks) {
  // Checked while building, so a forgotten callback shows up when the popup is made and not at the
  // first tap.
  if (!callbacks.onToddlerModeChange) tamsel::assertionFailure("the TODDLER MODE toggle needs onToddlerModeChange");
  auto& state = run_.use<State>();
  auto changed = callbacks.onToddlerModeChange;
  return createToggleButton("TODDLER MODE", kOffColor, kOnColor, "hide.png", "view.png", [this, changed](Toggle& t) {
    auto& state = run_.use<State>();
    bool now = !isTrue(state.get(State::Keys::TODDLER_MODE));
    // Stored before changed() runs, so whatever the callback triggers can already read the new
    // mode from State.
    state.set(State::Keys::TODDLER_MODE, now);
    t.toggle(now);
    changed(now);
  }, isTrue(state.get(State::Keys::TODDLER_MODE)));
}

void PopupBase::centreAt(platform::DisplayObject& o, float x) {
  platform::Bounds b = o.localBounds();
  // Two plates of 40 at x = 0 and x = 50 span -20 to 70 with their middle at 25, so centring them
  // on 240 sets x to 215. A group with empty bounds is simply put at x.
  o.x = x - (b.empty() ? 0 : (b.xMin + b.xMax) / 2);
}

platform::GroupPtr PopupBase::createPopup(const std::optional<std::string>& titleText, const PopupCallbacks& callbacks,
                                          bool enableClose) {
  auto& g = run_.use<tamsel::Globals>();
  auto& ui = run_.use<tamsel::ui::UI>();
  auto popup = platform::newGroup();
  tamsel::ui::BlockingOptions dim;
  dim.alpha = 0.7f;
  auto blocker = ui.createBlockingBackground(dim);
  blocker->name = "blocker";
  // Inserted first, so the controls added later lie above the dark layer and not behind it.
  popup->insert(blocker);

  float titleBottom;
  if (titleText) {
    auto title = platform::newText(popup.get(), *titleText, g.centerX, 0, font_, TITLE_SIZE, 0, "center");
    title->name = "title";
    title->y = titleTop_ + title->height() / 2;
    titleBottom = titleTop_ + title->height();
  } else {
    // Any text would do for measuring the line; its height keeps the controls where they stand
    // under a visible title.
    titleBottom = titleTop_ + platform::measureText(font_, TITLE_SIZE, "MEMO").height;
  }

  auto row = platform::newGroup(popup.get());
  row->name = "actions";
  auto play = createActionBtn(*row, "PLAY", "play.png", callbacks.onResume, "#326600");
  auto home = createActionBtn(*row, "HOME", "home.png", callbacks.onHome, "#007fff");
  // HOME has to be in its place before the row is centred, because centring uses the bounds of
  // both buttons.
  home->x = play->x + BUTTON_SIZE + kMargin;
  centreAt(*row, g.centerX);
  row->y = titleBottom + 50;

  auto size = createSizeButton(callbacks.onSizeChange);
  popup->insert(size);
  size->x = g.centerX;  // the selector is laid out symmetrically around its caption
  size->y = row->y + row->height() / 2 + kMargin + size->height() / 2;

  auto toddler = createToddlerModeBtn(callbacks);
  popup->insert(toddler);
  toddler->x = g.centerX;
  toddler->y = size->y + size->height() / 2 + kMargin + toddler->height();

  auto music = createMusicBtn();
  auto sound = createSoundBtn();
  popup->insert(music);
  popup->insert(sound);
  // The corner toggles are placed once from their measured widths, SOUND starting from MUSIC's
  // right edge; a later tap changes their text but does not move them.
  music->x = kMargin + music->width() / 2;
  music->y = kMargin + music->height() / 2;
  sound->x = music->x + music->width() / 2 + kMargin + sound->width() / 2;
  sound->y = music->y;

  if (enableClose) {
    auto close = createActionBtn(*popup, "CLOSE", "close.png", callbacks.onResume, "#FF0000");
    // Mirrors the left corner: a button 40 wide on a screen of 480 gets its centre at 480 - 10 -
    // 20 = 450.
    close->x = g.w - kMargin - close->width() / 2;
    close->y = kMargin + close->height() / 2;
  }
  return popup;
}

}  // namespace engines::memo::popups
