// Gallery host "toolkit_buttons": the toolkit's further text and button builders side by side;
// each button tells in the status line when it fires.
#include "scenes/gallery/host.hpp"
#include "tamsel/fonts/fonts.hpp"

namespace scenes::gallery {

namespace {

// Stacks the toolkit's text and button builders in rows down the area, with y moved on before each
// row. Builders that return a loose object go through one helper that sets position and name and
// inserts it; the others get their coordinates when they are made. The tap handlers come from a
// second helper and write their own text to the status line. The host keeps no members of its own,
// so what it builds lives in the view.
class ToolkitButtonsHost : public Host {
 public:
  using Host::Host;

 protected:
  void build(platform::Group& view, const platform::Bounds& area) override {
    auto& ui = run_.use<tamsel::ui::UI>();
    auto& fonts = run_.use<tamsel::fonts::Fonts>();
    float cx = (area.xMin + area.xMax) / 2;
    float left = cx - 75, right = cx + 75;
    auto place = [&view](const platform::ObjectPtr& o, float x, float y, const char* name) {
      o->x = x;
      o->y = y;
      o->name = name;
      view.insert(o);
    };
    // A function that makes handlers: each one keeps its own copy of the text, so it can still
    // fire after build() has returned.
    auto said = [this](const std::string& what) { return [this, what](platform::Event&) { note(what); }; };

    // With area.yMin at 50 the rows fall at 62, 108, 160, 216, 278 and 374; changing one step
    // moves all rows below it.
    float y = area.yMin + 12;
    view.insert(ui.createText(area.xMin + 12, y, "a text from its corner", 18, true));
    y += 46;
    // The outline goes in before the plain text at the same point, because later children are
    // drawn over earlier ones.
    auto border = ui.createTextBorder("Outlined", cx - 80, y, "LilitaOne", 26, 2, {0.18f, 0.15f, 0.36f, 1});
    view.insert(border);
    platform::newText(&view, "Outlined", cx - 80, y, fonts.defaultFont, 26)->color = {1, 0.85f, 0.3f, 1};
    // Made before its text for the same reason, and set 3 right and 3 down so that it shows beside
    // the letters.
    view.insert(ui.createBlurredTextShadow("Shadow", cx + 83, y + 3, "LilitaOne", 26, 60));
    platform::newText(&view, "Shadow", cx + 80, y, fonts.defaultFont, 26);

    y += 52;
    place(ui.createRectangularButtonWithText(std::nullopt, "Once", "#ffffff", 20, true, "#4A7FC1", 10,
                                             said("fired once"), 130, 44),
          left, y, "gallery_once");
    place(ui.createRectangularButtonWithText(std::nullopt, "Again", "#ffffff", 20, true, "#3E9A52", 10,
                                             said("fired again"), 130, 44, false, false),
          right, y, "gallery_again");
    y += 56;
    place(ui.createRectangleDiffButton(1, {{"pieces", 12}}, said("12 pieces"), 130, "green", "yellow_star"), left, y,
          "gallery_diff");
    place(ui.createTextButton("Pass on", 20, "#ffffff", std::nullopt, said("text button"), 0, 0), right, y,
          "gallery_text_button");

    // Centres at -110, -36, 36 and 110 from the middle leave 16 to 18 units between controls 56
    // wide.
    y += 62;
    place(ui.createPuzzleDifficultyButton(2, {{"name", "Hard"}}, said("hard"), 56, "orange", "yellow_star"),
          cx - 110, y, "gallery_difficulty");
    place(ui.createRoundSquareIconButton("music", said("round square"), "#8C5CF0", 1, 56), cx - 36, y,
          "gallery_round_square");
    tamsel::ui::IconSpec heart;
    heart.name = "white_heart_on_red_bkg";
    heart.width = heart.height = 34;
    place(ui.createCircularButtonWithIcon(28, "#FFFFFF", heart, said("circle"), tamsel::ui::Border{3, "#2D265C"}),
          cx + 36, y, "gallery_circle");
    auto complex = ui.newComplexButton(view, "tamsel/ui/assets/icon_bg/yellow.png", 56, 56,
                                       "tamsel/ui/assets/icon_fg/star.png", 40, 40, 0, 0, "clicks", "select");
    complex->name = "gallery_complex";
    complex->x = cx + 110;
    complex->y = y;
    // The button stores the two handlers below itself; a shared pointer in them would make it own
    // itself and never be freed.
    std::weak_ptr<tamsel::ui::ComplexButton> weak = complex;
    // Child 1 is shown while the finger is down and hidden again when the touch ends.
    complex->touchBegan = [weak] {
      if (auto c = weak.lock()) c->childAt(1)->isVisible = true;
    };
    complex->touchEnded = [this, weak] {
      if (auto c = weak.lock()) c->childAt(1)->isVisible = false;
      note("two pictures");
    };

    y += 96;
    tamsel::ui::IconSpec label;
    label.name = "white_heart_on_red_bkg";
    label.width = label.height = 44;
    label.label = "Icon and label";
    label.font = "LilitaOne";
    label.fontMaxWidth = 130;
    label.fontMaxHeight = 22;
    place(ui.createIconAndLabelButton(label, std::nullopt, said("icon and label")), left, y - 22, "gallery_icon_label");
    auto labelButton = ui.createLabelButton("Label button", 130, 30, said("label button"));
    labelButton->name = "gallery_label_button";
    // x is an offset from the middle of the screen here, not a centre: with right at 235 and a
    // content width of 320 it is 75.
    labelButton->x = right - run_.runtime().display().contentWidth() / 2;
    labelButton->y = y - 10;
    view.insert(labelButton);
  }
};

}  // namespace

GALLERY_DEFINE_HOST(toolkit_buttons, ToolkitButtonsHost)

}  // namespace scenes::gallery
