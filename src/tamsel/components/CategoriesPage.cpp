/*
 * Builds one card per record on the first show and keeps only those whose group the grid accepts.
 * A tap travels from the card through onLevelSelected to openLevelsForCategory in the shared
 * callbacks. The cards sit in `categories`, not in the base's `layers`, so destroy releases them
 * before handing over to Page.
 */
#include "tamsel/components/CategoriesPage.hpp"

namespace tamsel::components {

CategoriesPage::CategoriesPage(platform::Run& run, PageSetup setup, int num, PageSettings settings,
                               platform::GroupPtr group, MenuCallbacksPtr callbacks, std::optional<float>,
                               std::optional<float>)
    : Page(run, std::move(setup), num, settings, std::move(group), std::move(callbacks),
           Category::getWidthToHeightRatio(run), std::nullopt, std::nullopt) {}

// Once ~Page runs, its virtual call reaches only Page::destroy, so the cards must be released
// here.
CategoriesPage::~CategoriesPage() { destroy(); }

void CategoriesPage::show() {
  if (!page) {
    page = platform::newGroup();
    CategoryCallbacks cb;
    cb.onLevelSelected = [this](platform::Event& e, const platform::Json& category) { onLevelSelected(e, category); };
    // One settings record serves the whole loop; Category::create overwrites its layout names and
    // layer handler for each card.
    CardSettings settings{objectSettings.targetWidth, objectSettings.targetHeight, objectSettings.centerPosX,
                          objectSettings.centerPosY, "", "", {}};
    for (auto& record : data) {
      auto cardGroup = platform::newGroup();
      auto card = Category::create(run_, cardGroup, record, cb, settings);
      if (gridManager->add(cardGroup)) {
        page->insert(cardGroup);
        categories.push_back(card);
      } else {
        card->destroy();
        cardGroup->removeSelf();
      }
    }
    group->insert(page);
  }
  setPosition();
}

void CategoriesPage::onLevelSelected(platform::Event&, const platform::Json& category) {
  if (callbacks->openLevelsForCategory) callbacks->openLevelsForCategory(category);
}

void CategoriesPage::destroy() {
  for (auto& card : categories) card->destroy();
  categories.clear();
  Page::destroy();
}

}  // namespace tamsel::components
