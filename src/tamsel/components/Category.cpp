/*
 * Assembles a card inside a group supplied by the caller and reports taps on it with the card's
 * record. create fills the card, loads the picture as a layer, inserts the layers in the order
 * they were added and then attaches the listeners. handleLayer is only handed out through the
 * settings, for whoever draws a card from the layout. The card owns its layers, while removing the
 * group from its parent is left to the caller.
 */
#include "tamsel/components/Category.hpp"

#include "platform/display/image.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "tamsel/data_modules.hpp"
#include "tamsel/fonts/fonts.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/sprites/sheet_layout.hpp"

namespace tamsel::components {

// Without a frame or with a height of zero the shape counts as square. A source size of 200 x 300
// gives about 0.67.
float Category::getWidthToHeightRatio(platform::Run& run) {
  const platform::Json* frame = sprites::frameRecord(run.use<DataModules>().require(kLayout), 1);
  if (!frame) return 1;
  float w = frame->value("sourceWidth", frame->value("width", 0.0f));
  float h = frame->value("sourceHeight", frame->value("height", 0.0f));
  return h > 0 ? w / h : 1;
}

std::shared_ptr<Category> Category::create(platform::Run& run, platform::GroupPtr categoryGroup, platform::Json data,
                                           CategoryCallbacks callbacks, CardSettings& settings) {
  auto card = std::make_shared<Category>(run);
  card->categoryGroup = std::move(categoryGroup);
  // The name has to be read before the next step moves the record away.
  card->categoryGroup->name = data.value("name", "");
  card->data = std::move(data);
  card->callbacks = std::move(callbacks);
  // The group keeps its listeners and the card keeps the group, so a strong pointer in them would
  // hold the card alive for good.
  std::weak_ptr<Category> weak = card;
  settings.luaName = kLayout;
  settings.imageSheetName = kImage;
  settings.handleLayer = [weak](const platform::ObjectPtr& image, const std::string& name) {
    if (auto self = weak.lock()) self->handleLayer(image, name);
  };
  auto thumb = run.runtime().display().newImage(nullptr, card->data.value("thumb", ""));
  if (thumb) {
    thumb->x = 0;
    thumb->y = 0;
    card->addLayer(thumb, "categoryThumb");
  } else {
    run.use<Logger>().warning("Category", "Category picture cannot be loaded: " + card->data.value("thumb", ""));
  }
  for (auto& name : card->layersOrder) card->categoryGroup->insert(card->layers[name]);
  card->categoryGroup->addEventListener(platform::EventType::Tap, [weak](platform::Event& e) {
    if (auto self = weak.lock())
      if (self->callbacks.onLevelSelected) self->callbacks.onLevelSelected(e, self->data);
    return true;
  });
  card->categoryGroup->addEventListener(platform::EventType::Touch, [](platform::Event&) { return true; });
  return card;
}

void Category::handleLayer(const platform::ObjectPtr& image, const std::string& name) {
  addLayer(image, name);
  auto& display = run_.runtime().display();
  // The first matching test wins, so "background_text" is tinted and gets no text. A colour that
  // does not parse leaves the picture untinted.
  if (name.find("background") != std::string::npos && name.find("border") == std::string::npos) {
    if (auto c = platform::parseColor(data.value("color", ""))) {
      if (auto* picture = dynamic_cast<platform::Image*>(image.get())) picture->tint = *c;
    }
  } else if (name.find("ImageStack") != std::string::npos) {
    image->isVisible = false;
    if (auto thumb = display.newImage(nullptr, data.value("thumb", ""))) {
      thumb->x = image->x;
      thumb->y = image->y;
      setSize(*thumb, *image);
      addLayer(thumb, "categoryThumb");
    }
  } else if (name.find("text") != std::string::npos) {
    image->isVisible = false;
    auto text = platform::newText(nullptr, data.value("name", ""), image->x, image->y,
                                  run_.use<fonts::Fonts>().defaultFont, 25);
    addLayer(text, "categoryText");
  }
}

void Category::addLayer(const platform::ObjectPtr& image, const std::string& name) {
  if (!layers.count(name)) layersOrder.push_back(name);
  layers[name] = image;
}

void Category::setSize(platform::DisplayObject& thumb, const platform::DisplayObject& image) {
  float w = image.width() * image.xScale, h = image.height() * image.yScale;
  if (thumb.width() <= 0 || thumb.height() <= 0 || h <= 0) return;
  // The tighter side sets one factor for both. A 400 x 200 thumb in a displayed 100 x 100 image
  // has ratio 2 against 1, so f is 100 / 400 = 0.25 and the thumb becomes 100 x 50.
  float f = thumb.width() / thumb.height() > w / h ? w / thumb.width() : h / thumb.height();
  thumb.setWidth(thumb.width() * f);
  thumb.setHeight(thumb.height() * f);
}

void Category::destroy() {
  for (auto& [name, object] : layers) object->removeSelf();
  layers.clear();
  layersOrder.clear();
  categoryGroup.reset();
}

}  // namespace tamsel::components
