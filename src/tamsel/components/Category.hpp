#pragma once
// tamsel.components.Category: one category card of a categories page: the category's picture
// in the card group, which carries the category's name. A tap on the card calls the callbacks'
// onLevelSelected with the category record; touches on it are taken, so a swipe that begins on
// a card does not turn the page. The card layout "tamsel.components.category.category" (image
// "tamsel/components/category/category.png") names the layers a card drawn from a sheet has.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/object.hpp"
#include "platform/json.hpp"
#include "platform/run.hpp"

namespace tamsel::components {

struct CategoryCallbacks {
  std::function<void(platform::Event&, const platform::Json& category)> onLevelSelected;
};

// The box a card drawn from the layout would fill, and the layout it would be drawn from.
struct CardSettings {
  float targetWidth = 0, targetHeight = 0, centerPosX = 0, centerPosY = 0;
  std::string luaName, imageSheetName;
  std::function<void(const platform::ObjectPtr&, const std::string&)> handleLayer;
};

class Category : public std::enable_shared_from_this<Category> {
 public:
  static constexpr const char* kLayout = "tamsel.components.category.category";
  static constexpr const char* kImage = "tamsel/components/category/category.png";

  // The card's shape: the layout's first frame's source width / source height (2/3).
  static float getWidthToHeightRatio(platform::Run& run);
  static std::shared_ptr<Category> create(platform::Run& run, platform::GroupPtr categoryGroup,
                                          platform::Json data, CategoryCallbacks callbacks, CardSettings& settings);

  platform::GroupPtr categoryGroup;
  platform::Json data;
  CategoryCallbacks callbacks;
  std::map<std::string, platform::ObjectPtr> layers;
  std::vector<std::string> layersOrder;

  // One layer of a card drawn from the layout: kept by name, "background" (not "border")
  // layers filled with the category's colour, "ImageStack" and "text" replaced by the
  // category's picture and name.
  void handleLayer(const platform::ObjectPtr& image, const std::string& name);
  void addLayer(const platform::ObjectPtr& image, const std::string& name);
  // Fits thumb inside image's displayed size, proportions kept.
  void setSize(platform::DisplayObject& thumb, const platform::DisplayObject& image);
  void destroy();

  Category(platform::Run& run) : run_(run) {}

 private:
  platform::Run& run_;
};

}  // namespace tamsel::components
