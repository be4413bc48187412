#pragma once
// engines.puzzle_engine.PuzzlePiece (`PuzzlePieceGroup`): a piece of the class-based puzzle
// skeleton. Its image starts turned by 90, 180 or 270 degrees; a quick tap turns it by another
// 90 and a drag of 20 or more on either axis moves it. Every touch on the image is consumed.
#include <memory>
#include <optional>

#include "platform/display/image.hpp"
#include "platform/json.hpp"
#include "platform/run.hpp"

namespace engines::puzzle_engine {

class PuzzlePieceGroup {
 public:
  static constexpr const char* TAG = "PuzzlePiece";
  static constexpr float kMoveThreshold = 20;
  static constexpr double kTapMs = 500;

  explicit PuzzlePieceGroup(platform::Run& run) : run_(run) {}
  ~PuzzlePieceGroup();
  PuzzlePieceGroup(const PuzzlePieceGroup&) = delete;
  PuzzlePieceGroup& operator=(const PuzzlePieceGroup&) = delete;

  // sheetData: {numRows, numColumns, scaleFactor, ...}; index: the piece's frame number.
  void init(const std::shared_ptr<platform::Image>& image, const platform::Json& sheetData, int index);
  bool onTouch(platform::Event& e);
  void rotate();
  void setGroup(const platform::GroupPtr& group);
  // Kept from the skeleton; they do nothing.
  void hide() {}
  void removeFromGroup() {}
  void addToGroup() {}
  bool isCompleted() const { return false; }
  void show() {}
  bool isCornerPiece() const { return false; }
  bool isEdgePiece() const { return false; }
  bool isNextTo(const PuzzlePieceGroup&) const { return false; }
  void attachTo(PuzzlePieceGroup&) {}

  struct TouchStart {
    double time = 0;
    float originalX = 0, originalY = 0;
    bool active = false;
  };
  platform::Json board = platform::Json::object();            // {numRows, numColumns, index}
  platform::Json imageProperties = platform::Json::object();  // {scaleFactor}
  std::shared_ptr<platform::Image> image;
  std::optional<TouchStart> touchStart;

 private:
  void startTouch(platform::Event& e);
  void endTouch(platform::Event& e);
  bool isTap(const platform::Event& e) const;
  void onTap();
  void onMove(const platform::Event& e);

  platform::Run& run_;
  platform::GroupPtr group_;
  platform::ListenerId listener_ = 0;
};

}  // namespace engines::puzzle_engine
