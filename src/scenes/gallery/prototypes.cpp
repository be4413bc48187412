// Gallery host "prototypes": the unfinished sliding-tile game (3 x 3, the top-left cell empty;
// a tap slides tiles towards the gap) above three pieces of the piece factory, whose highlight
// each tap turns on and off.
#include "engines/piece_puzzle_engine/Piece.hpp"
#include "engines/sliding_puzzle_engine/sliding_puzzle_engine.hpp"
#include "platform/display/sheet.hpp"
#include "scenes/gallery/host.hpp"
#include "tamsel/globals.hpp"

namespace scenes::gallery {

namespace {

// Cuts one picture into nine frames and puts the first three, as pieces, in a row, then starts the
// separate sliding game. build() makes the pieces and start() the game, so the game still starts
// when the picture can't be loaded. Each piece's tap listener flips its own flag in lit_ and
// passes the new value to the piece.
constexpr const char* kPicture = "assets/packages/animals/frog_square.png";
constexpr int kPieces = 3;
constexpr float kPieceScale = 0.6f;

class PrototypesHost : public Host {
 public:
  using Host::Host;

 protected:
  void build(platform::Group& view, const platform::Bounds& area) override {
    auto& g = run_.use<tamsel::Globals>();
    auto& display = run_.runtime().display();
    pieces_ = platform::newGroup(&view);
    pieces_->name = "prototype_pieces";
    // The frame size fits a picture 320 on a side, cut three by three: 320 / 3 is about 106.67.
    auto sheet = platform::newImageSheet(display, kPicture, platform::Folder::Resource,
                                         {{"width", 320.0 / 3}, {"height", 320.0 / 3}, {"numFrames", 9}});
    if (!sheet) {
      note("cannot load " + std::string(kPicture));
      return;
    }
    auto& factory = run_.use<engines::piece_puzzle_engine::Piece>();
    // A scaled piece is 64 wide, and 12 more for the gap makes a step of 76. The pieces stand at
    // -76, 0 and +76 from the centre.
    const float step = 320.0f / 3 * kPieceScale + 12;
    // The row sits 150 below the centre, but its middle stays at least 50 above the bottom of the
    // area.
    const float y = std::min(area.yMax - 50, g.centerY + 150);
    for (int i = 0; i < kPieces; ++i) {
      auto piece = factory.newPiece(i + 1, platform::newSheetImage(nullptr, sheet, i + 1), i + 1, 1);
      piece->xScale = piece->yScale = kPieceScale;
      piece->x = g.centerX + static_cast<float>(i - 1) * step;
      piece->y = y;
      pieces_->insert(piece);
      // The listener belongs to the piece, so a strong pointer captured in it would keep the piece
      // alive through itself.
      std::weak_ptr<engines::piece_puzzle_engine::MaskedPiece> weak = piece;
      // Points into the host's own array, so the host has to outlive the listener.
      bool* lit = &lit_[static_cast<size_t>(i)];
      *lit = false;
      run_.use<tamsel::ui::UI>().addTapEvent(piece, [this, weak, lit, i](platform::Event&) {
        auto p = weak.lock();
        if (!p) return;
        *lit = !*lit;
        p->setHili(*lit);
        note("piece " + std::to_string(i + 1) + (*lit ? " lit" : " dark"));
      });
    }
  }

  void start() override {
    auto& slide = run_.use<engines::sliding_puzzle_engine::SlideEngine>();
    slide.init();
    note(slide.getName() + ": tap a tile beside the gap");
  }

  void cleanUp() override { pieces_.reset(); }

 private:
  platform::GroupPtr pieces_;
  bool lit_[kPieces] = {};
};

}  // namespace

GALLERY_DEFINE_HOST(prototypes, PrototypesHost)

}  // namespace scenes::gallery
