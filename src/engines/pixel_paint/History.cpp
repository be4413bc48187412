#include "engines/pixel_paint/History.hpp"

#include "tamsel/DataManager.hpp"

namespace engines::pixel_paint {

void History::addToHistory(int column, int row, const std::string& name) {
  // In place: a long history is not copied for every cell coloured.
  Json& history = run_.use<tamsel::DataManager>().at(entityOf(name), name);
  if (!history.is_array()) history = Json::array();
  history.push_back(Json::array({column, row}));
}

void History::resetHistory(const std::string& name) {
  run_.use<tamsel::DataManager>().set(entityOf(name), name, Json::array());
}

Json History::getHistory(const std::string& name) {
  Json stored = run_.use<tamsel::DataManager>().get(entityOf(name), name);
  return stored.is_array() ? stored : Json::array();
}

}  // namespace engines::pixel_paint
