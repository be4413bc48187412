#pragma once
// tamsel.color_select_panel: a row of a paint button and colour slots showing the recently
// chosen colours, the latest first and enlarged. The paint button opens the swatch overlay;
// the host asks for the selected colour as four components. Logs under "COLOR_SELECT_PANEL".
//
// One panel at a time; nothing is saved, so the recent colours last until the run ends.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/image.hpp"
#include "platform/run.hpp"
#include "tamsel/material_palette.hpp"

namespace tamsel {

// The host's own list of used colour texts: the panel keeps the very list it was handed, so
// addUsedColor changes the host's list too.
using ColorList = std::shared_ptr<std::vector<std::string>>;

class ColorSlot : public platform::Group {
 public:
  std::optional<std::string> color;  // none for a slot beyond the recent list
  std::shared_ptr<platform::Image> colorObject, randomObject, outlineObject;
  void describe(platform::Json& out) const override {
    Group::describe(out);
    if (color) out["color"] = *color;
  }
};

class ColorSelectPanel {
 public:
  static constexpr const char* kTag = "COLOR_SELECT_PANEL";
  static constexpr int kDefaultLimit = 14;
  static const std::vector<std::string>& fixedColors();

  // Reads the palette.
  explicit ColorSelectPanel(platform::Run& run);
  ~ColorSelectPanel();
  ColorSelectPanel(const ColorSelectPanel&) = delete;
  ColorSelectPanel& operator=(const ColorSelectPanel&) = delete;

  // The panel's group (not inserted anywhere): the paint button at (x, y), buttonSize square,
  // and the slots to its right. getUsedColors is asked now and at every tap on the paint button.
  platform::GroupPtr newPanel(float buttonSize, float x, float y, std::function<ColorList()> getUsedColors);
  // Chooses a colour text, "random" or none, as a tap on a slot would.
  void selectColor(const std::optional<std::string>& color);
  // The selected colour's four components; for "random" or none a palette colour drawn anew at
  // every call (opaque white, logged, when the palette has none).
  std::array<float, 4> getSelectedColor();
  // Empties the recent list, the used-colour list and the slot list, forgets the selection and
  // sets the limit back to 14. Slots on screen stay and still choose their colour.
  void reset();
  // Moves the colour to the front of the used-colour list (the host's list since the last tap
  // on the paint button); nothing before such a tap or a reset, or without a colour.
  void addUsedColor(const std::optional<std::string>& color);
  // Opens the swatch overlay as the paint button does.
  void openOverlay();
  // Takes the open overlay off the stage.
  void closeOverlay();

  // How many recent colours are kept.
  int lastSelectedColorsToStore = kDefaultLimit;
  const std::vector<std::string>& lastSelectedColors() const { return recent_; }
  const std::optional<std::string>& selectedColor() const { return selected_; }
  const std::vector<std::shared_ptr<ColorSlot>>& slots() const { return slots_; }
  const ColorList& usedColors() const { return used_; }

 private:
  void choose(const std::optional<std::string>& color);
  void paintSlot(ColorSlot& slot, const std::optional<std::string>& color);
  std::shared_ptr<ColorSlot> makeSlot(float size, const std::string& color);
  void trim();

  platform::Run& run_;
  std::vector<PaletteFamily> palette_;
  std::vector<std::string> flat_;  // every shade of every family, made at the first draw
  bool flatMade_ = false;
  std::vector<std::string> recent_;
  std::optional<std::string> selected_;
  std::vector<std::shared_ptr<ColorSlot>> slots_;
  ColorList used_;
  float size_ = 0;
  std::function<ColorList()> getUsedColors_;
  std::weak_ptr<platform::Group> overlay_;
};

}  // namespace tamsel
