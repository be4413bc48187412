/*
 * Runs the life of a popup from layout to removal. show builds the sheet and passes each layer to
 * handleLayer, which binds actions through onRelease; hide undoes this. The hooks hold the popup
 * from show to hide, so it must be owned by a shared_ptr.
 */
#include "tamsel/popups/SheetPopup.hpp"

#include "tamsel/assert.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/sprites/sheetHandler.hpp"

namespace tamsel::popups {

// A name mapped to an empty function counts as having no callback.
const TouchCallback* PopupCallbacks::forLayer(const std::string& layer) const {
  auto it = layers.find(layer);
  return it != layers.end() && it->second ? &it->second : nullptr;
}

SheetPopup::SheetPopup(platform::Run& run, std::string name, PopupCallbacks callbacks, std::string layoutModule,
                       std::string layoutImage)
    : name(std::move(name)),
      callbacks(std::move(callbacks)),
      run_(run),
      layoutModule_(std::move(layoutModule)),
      layoutImage_(std::move(layoutImage)) {}

PopupHooks& SheetPopup::hooks() { return run_.use<PopupHooks>(); }

void SheetPopup::show(float popupWidth, float popupHeight, float popupCenterX, float popupCenterY) {
  auto& logger = run_.use<Logger>();
  if (isShown()) {
    logger.warning("Popup " + name + " is shown already");
    return;
  }
  // Written as a negation so that NaN is rejected along with zero and negative sizes.
  if (!(popupWidth > 0) || !(popupHeight > 0))
    assertionFailure("Popup " + name + " needs a box of positive size, not " + platform::textOf(Json(popupWidth)) +
                     " x " + platform::textOf(Json(popupHeight)));
  hooks().soundFile(kSwish);
  if (logsBox())
    logger.dump("popup width / height " + platform::textOf(Json(popupWidth)) + platform::textOf(Json(popupHeight)));
  auto& handler = run_.use<sprites::SheetHandler>();
  sprites::Sheet sheet = handler.createSheet(layoutModule_, layoutImage_);
  hooks().keep(shared_from_this());
  try {
    // popupObject is assigned only once all layers are handled, so handleLayer cannot rely on it.
    popupObject = handler.createAllFrames(*sheet.imageSheet, sheet.info, popupWidth, popupHeight, popupCenterX,
                                          popupCenterY, false, "",
                                          [this](const platform::ObjectPtr& image, const std::string& layer) {
                                            handleLayer(image, layer);
                                          });
  } catch (...) {
    // This call has not assigned popupObject, so what handleLayer made and the hold are undone
    // here.
    if (imageGrp) imageGrp->removeSelf();
    actions_.clear();
    hooks().release(this);
    throw;
  }
}

void SheetPopup::hide() {
  hooks().soundFile(kSwish);
  if (popupObject) popupObject->removeSelf();
  if (background) background->removeSelf();
  if (imageGrp) imageGrp->removeSelf();
  actions_.clear();
  // Comes last because it gives up the hold taken in show, which may be what keeps this object
  // alive.
  hooks().release(this);
}

void SheetPopup::onRelease(const platform::ObjectPtr& image, std::function<void(SheetPopup&, platform::Event&)> action) {
  // One button listener per layer runs every action bound to it, in binding order: a second
  // listener would never see the press that the first one takes.
  auto& bound = actions_[image.get()];
  if (bound) {
    bound->push_back(std::move(action));
    return;
  }
  PopupHooks::pressOnPlate(image);
  bound = std::make_shared<std::vector<Action>>();
  bound->push_back(std::move(action));
  // Weak references keep the image's listener from prolonging the popup's life; once hide clears
  // actions_, a late touch finds no list and is not handled.
  std::weak_ptr<SheetPopup> weak = weak_from_this();
  std::weak_ptr<std::vector<Action>> list = bound;
  image->addEventListener(platform::EventType::Touch, [weak, list](platform::Event& e) {
    auto self = weak.lock();
    auto actions = list.lock();
    if (!self || !actions) return false;
    return self->hooks().buttonTouch(e, [&](platform::Event& released) {
      // The copy lets the remaining actions run after one of them has called hide.
      auto run = *actions;  // an action may close the popup
      for (auto& a : run) a(*self, released);
    });
  });
}

void SheetPopup::setCallback(const platform::ObjectPtr& image, const std::string& layer) {
  const TouchCallback* callback = callbacks.forLayer(layer);
  if (!callback) return;
  // The callback is copied, so changing callbacks later does not affect a bound layer.
  onRelease(image, [fn = *callback](SheetPopup&, platform::Event& e) { fn(e); });
}

void SheetPopup::handleLayer(const platform::ObjectPtr& image, const std::string& layer) {
  // Binding order is running order: a close layer with a caller's callback runs that first, then
  // hide, then any action of the type's own.
  if (callbacks.forLayer(layer)) setCallback(image, layer);
  if (isCloseLayer(layer)) onRelease(image, &SheetPopup::hide);
  handleOwnLayer(image, layer);
}

}  // namespace tamsel::popups
