/*
 * Fills a tray with the loose jigsaw pieces and hands single pieces back to the board. init stores
 * each piece's board scale on the piece and routes its touches in the tray to the given handler;
 * removeFromBar later undoes the tray's placement from those stored values and then calls the
 * listen callback. init must therefore have run for a piece before it can be removed.
 */
#include "engines/jigsaw_puzzle_engine/piece_scroller.hpp"

#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"

namespace engines::jigsaw_puzzle_engine {

PieceScroller::PieceScroller(platform::Run& run) : run_(run), barHeight_(run.use<tamsel::Globals>().h / 7) {}

void PieceScroller::init(const platform::GroupPtr& pieceGroup, const std::vector<Piece>& pieces, PieceTouch touch,
                         Listen listen) {
  // Dropped before the empty check, so bar() does not answer an earlier board's tray when no piece
  // is left to show.
  bar_.reset();
  if (pieces.empty()) return;
  auto& g = run_.use<tamsel::Globals>();
  pieceGroup_ = pieceGroup;
  listen_ = std::move(listen);
  tamsel::widgets::TrayOptions options;
  options.bottom = g.h + 1;
  options.left = 0;
  options.width = g.w + 1;
  options.height = barHeight_;
  options.backgroundColor = "#343434";
  options.margin = 5;
  float scrollWidth = 0;
  // Each piece takes its displayed width plus the margin of 5: two pieces 100 wide at scale 0.5
  // need 110.
  for (const auto& p : pieces) scrollWidth += p.image->width() * p.image->xScale + 5;
  options.scrollWidth = scrollWidth;
  bar_ = run_.use<tamsel::widgets::HorizontalBar>().create(options);
  bar_->name = kBarName;
  pieceGroup->insert(bar_);
  run_.use<tamsel::Logger>().debug(kTag, "pieces in the bar", static_cast<int>(pieces.size()));
  for (const auto& piece : pieces) {
    auto& img = *piece.image;
    img.alpha = 1;
    img.toFront();
    img.fields["targetXScale"] = img.xScale;
    img.fields["targetYScale"] = img.yScale;
    // Weak: the handler lives on the piece itself.
    std::weak_ptr<platform::Image> image = piece.image, shadow = piece.shadow;
    bar_->add(piece.image, [touch, image, shadow](platform::Event& e) {
      if (auto i = image.lock(); i && touch) touch(Piece{i, shadow.lock()}, e);
    });
  }
}

void PieceScroller::removeFromBar(const Piece& piece) {
  auto group = pieceGroup_.lock();
  if (!bar_ || !group || !bar_->isInBar(*piece.image)) return;
  platform::Point at = bar_->purge(piece.image);
  // purge answers a screen point; the group may be shifted or scaled, so the point is converted
  // before it becomes x and y.
  platform::Point local = group->contentToLocal(at.x, at.y);
  auto& img = *piece.image;
  group->insert(piece.image);
  img.x = local.x;
  img.y = local.y;
  img.xScale = img.fields.value("targetXScale", img.xScale);
  img.yScale = img.fields.value("targetYScale", img.yScale);
  // A drag adds its whole distance to these marks, so they must hold the place where the piece
  // left the tray.
  img.fields["markX"] = img.x;
  img.fields["markY"] = img.y;
  img.toFront();
  if (listen_) listen_(piece);
}

}  // namespace engines::jigsaw_puzzle_engine
