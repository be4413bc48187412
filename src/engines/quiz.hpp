#pragma once
// engines.quiz: the answer lookup of a quiz: given its objects (a map from object id to a record
// whose `correctAnswer` says whether it is a correct answer), whether an object is correct.
// Logs under "Quiz".
#include <optional>

#include "platform/json.hpp"
#include "platform/run.hpp"

namespace engines {

using platform::Json;

class Quiz {
 public:
  static constexpr const char* kTag = "Quiz";

  explicit Quiz(platform::Run& run) : run_(run) {}

  // Makes objectArray the current objects; null or false logs that the list is missing and
  // keeps the previous objects.
  void newQuiz(Json objectArray);
  // The `correctAnswer` of the object under that id, as stored; false when there is no such
  // object, and before any objects were given.
  Json isCorrect(const Json& objectId) const;
  // The same as isCorrect: it takes an object id.
  Json selectObject(const Json& objectId) const { return isCorrect(objectId); }

 private:
  platform::Run& run_;
  std::optional<Json> objects_;
};

}  // namespace engines
