/*
 * Keeps the last usable object list and finds one stored answer in it, by key in a map or by
 * position in an array.
 */
#include "engines/quiz.hpp"

#include <cmath>

#include "tamsel/logger.hpp"

namespace engines {

void Quiz::newQuiz(Json objectArray) {
  if (!platform::truthy(objectArray)) {
    run_.use<tamsel::Logger>().log(kTag, "The object list is missing");
    return;
  }
  objects_ = std::move(objectArray);
}

Json Quiz::isCorrect(const Json& objectId) const {
  if (!objects_) return false;
  const Json* object = nullptr;
  if (objects_->is_object()) {
    object = platform::member(*objects_, objectId.is_string() ? objectId.get<std::string>() : platform::textOf(objectId));
  } else if (objects_->is_array() && objectId.is_number()) {
    double d = objectId.get<double>();
    // Positions are whole and count from 1: in a list of 3, 3 reads index 2, while 0, 1.5 and 4
    // find nothing.
    if (d >= 1 && d == std::floor(d) && d <= static_cast<double>(objects_->size()))
      object = &(*objects_)[static_cast<std::size_t>(d) - 1];
  }
  if (!object || object->is_null()) return false;
  // A record without the field gives null, unlike the false of an unknown id.
  const Json* answer = platform::member(*object, "correctAnswer");
  return answer ? *answer : Json();
}

}  // namespace engines
