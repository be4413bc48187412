#pragma once
// tamsel.components.CategoriesPage: a page of category cards whose cells take the card's shape
// (2/3); a tap on a card asks the menu's owner to open that category's levels.
#include <memory>
#include <vector>

#include "tamsel/components/Category.hpp"
#include "tamsel/components/Page.hpp"

namespace tamsel::components {

class CategoriesPage : public Page {
 public:
  // The cell size a menu offers is not taken: the cards keep their own shape.
  CategoriesPage(platform::Run& run, PageSetup setup, int pageNum, PageSettings settings, platform::GroupPtr group,
                 MenuCallbacksPtr callbacks, std::optional<float> cellWidth = std::nullopt,
                 std::optional<float> cellHeight = std::nullopt);
  ~CategoriesPage() override;

  std::vector<std::shared_ptr<Category>> categories;  // grid order

  void show() override;
  void onLevelSelected(platform::Event& event, const platform::Json& category);
  void onPlay() {}
  void destroy() override;
};

}  // namespace tamsel::components
