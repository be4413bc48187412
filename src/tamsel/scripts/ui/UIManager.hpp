#pragma once
// tamsel.scripts.ui.UIManager (`UIManager`): the page builder of the older pages. It lays a
// sheet's layers out in a box through tamsel.scripts.ui.sheetHandler and hands each layer to
// the caller's handleLayer; the caller keeps what it needs, the group itself is not answered.
#include <string>

#include "platform/json.hpp"
#include "platform/run.hpp"
#include "tamsel/sprites/sheet_layout.hpp"

namespace tamsel::scripts::ui {

class UIManager {
 public:
  // The initialiser does nothing; createSheet is called on the class.
  UIManager() = default;

  struct Options {
    std::string descriptionName;  // load name of the description
    std::string imageSheetName;   // packed image in the resource folder
    float targetWidth = 0, targetHeight = 0;  // the box (content units)
    float centerPosX = 0, centerPosY = 0;     // the box's centre
    bool blockTouch = false;      // first an invisible box-sized layer that swallows touches and taps
    struct {
      sprites::FrameHandler handleLayer;  // each layer with its name ("uiBackground" for the blocker)
    } callbacks;

    // Options from a record with the keys above (`luaName` is taken for `descriptionName`);
    // missing or mistyped values keep their defaults.
    static Options fromRecord(const platform::Json& record);
  };

  // Lays the sheet out; throws AssertionError naming a missing description or image, in which
  // case nothing stays on the screen (the blocker included).
  static void createSheet(platform::Run& run, const Options& options);
};

}  // namespace tamsel::scripts::ui
