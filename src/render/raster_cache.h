#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/bitmap.h"
#include "engine/color_transform.h"
#include "engine/picture.h"
#include "render/packed_raster.h"
#include "render/picture_scale_key.h"
#include "render/raster.h"
#include "render/raster_shelf.h"

namespace render {

// The part of a picture worth drawing when only `visible` of its extent `full` can show (both
// in the raster's scaled local pixels): the whole when most of it shows, else what shows with
// a margin, so that small moves need no new raster. Empty when nothing of it shows. `partial`
// tells which.
Raster::Box drawnPart(const Raster::Box& full, const Raster::Box& visible, bool* partial);
// Whether a part drawn before, `drawn`, still serves when `visible` can show of a picture whose
// extent is `full`: it covers what shows, and is not far larger than needed (a screen that
// shrank gives its memory back).
bool partServes(const IntRect& drawn, const Raster::Box& full, const Raster::Box& visible);

// Rasters per (picture, effective scale) and tinted rasters per (raster, colour transform).
// Only vector pictures (art::SvgPicture) are rasterized; other kinds give null.
// Bounded by bytes in three shares, trimmed least recently used first: what the current frame
// uses always stays; rasters the current scene can show without building anything (hidden
// nodes at their current scale) share `rasterBytes`; the rest (pictures of pages no longer
// shown, old scales) share the smaller `staleBytes`; tinted copies not on screen share
// `tintedBytes`, so a long run of new tints keeps only the recent ones.
// Plain rasters get a packed copy while the app is idle (packForShelf), which goes on a shelf
// of its own when the raster is let go: a miss that finds it there is unpacked, not drawn
// again.
class RasterCache {
 public:
  RasterCache();
  ~RasterCache();

  // The raster of `picture` at scale (sx, sy), made now on a miss. Null when the picture is not
  // a vector picture, has no ink, cannot be parsed, or the scale is zero, not finite or would
  // give an unreasonably large raster.
  // `visible`: the part of the raster that can show, in its scaled local pixels (the screen,
  // seen from the node's whole-pixel origin). A picture much larger than that is drawn only
  // there, with a margin, and drawn again when it moves out of what was drawn.
  RasterPtr raster(const std::shared_ptr<const engine::Picture>& picture, double sx, double sy,
                   const Raster::Box* visible = nullptr);
  // The cached raster, or null; never rasterizes.
  RasterPtr find(const engine::Picture* picture, double sx, double sy) const;
  // The cached raster if raster() would give it for `visible` (a part drawn before that still
  // covers what shows), else null; never rasterizes. `full` and `partial` get what its entry
  // knows of it.
  RasterPtr findServing(const std::shared_ptr<const engine::Picture>& picture, double sx, double sy,
                        const Raster::Box& visible, Raster::Box* full, bool* partial) const;
  // The raster of `picture` at (sx, sy) with `t` applied, kept per (picture, scale, t) and
  // made from the plain raster on a miss. An identity transform gives the plain raster. The
  // tinted copy stands on its own: the plain one it came from may go while the copy shows.
  RasterPtr tinted(const std::shared_ptr<const engine::Picture>& picture, double sx, double sy,
                   const engine::ColorTransform& t, const Raster::Box* visible = nullptr);
  // The cached tinted copy, or null; never rasterizes.
  RasterPtr findTinted(const engine::Picture* picture, double sx, double sy,
                       const engine::ColorTransform& t) const;
  // Puts a raster made elsewhere (ahead, on another thread) in place of a miss. `full`: the
  // picture's whole extent at that scale when the raster holds only the `partial` part of it.
  void insert(const std::shared_ptr<const engine::Picture>& picture, double sx, double sy,
              RasterPtr raster);
  // `forTintsOnly`: the frame shows only tinted copies of it (put in with insertTinted), so
  // it does not count as in use and goes first when the shares are full. `unpackedFrom`: the
  // shelved copy it was unpacked from instead of drawn, which goes back on the shelf when the
  // raster is let go again.
  void insert(const std::shared_ptr<const engine::Picture>& picture, double sx, double sy,
              RasterPtr raster, const Raster::Box& full, bool partial, bool forTintsOnly = false,
              PackedPtr unpackedFrom = nullptr);
  // The packed copy of a raster let go that raster() would unpack for `visible`, or null.
  const RasterShelf::Item* shelved(const std::shared_ptr<const engine::Picture>& picture, double sx,
                                   double sy, const Raster::Box& visible);
  RasterShelf& shelf() { return shelf_; }
  // Packs, side by side on a few threads, the plain rasters that have no packed copy yet.
  // Made for when the app goes idle: it takes a few milliseconds after a frame of new
  // pictures.
  void packForShelf();
  // Called when the shelf has just let go of much at once (a frame that fills the total), so
  // that what it freed can go back to the system before that frame's rasters are made.
  void setShelfFreedHook(std::function<void()> hook) { shelfFreed_ = std::move(hook); }
  // Puts a tinted copy made elsewhere in place of a miss of tinted(); `full` and `partial` as
  // for the raster it came from.
  void insertTinted(const std::shared_ptr<const engine::Picture>& picture, double sx, double sy,
                    const engine::ColorTransform& t, RasterPtr tinted, const Raster::Box& full,
                    bool partial);
  // The picture's rasters at (sx, sy), plain and tinted, no longer count as in use: a scale
  // that was replaced (the other side of a zoom). They stay as long as the shares have room.
  void retireScale(const engine::Picture* picture, double sx, double sy);
  // Every raster the current scene cannot show goes at once (the screen it came from is gone).
  void dropUnshowable();
  // Bytes drawn ahead outside the cache (stand-ins, rasters on the way): they take their room
  // from the shares at the next trim.
  void setAheadBytes(std::size_t bytes);
  std::size_t aheadBytes() const { return aheadBytes_; }
  // Asked on a miss before rasterizing: what it gives is drawn this time and not kept.
  using MissHook =
      std::function<RasterPtr(const std::shared_ptr<const engine::Picture>&, double, double)>;
  void setMissHook(MissHook hook) { missHook_ = std::move(hook); }
  // Asked on a miss of tinted() before anything is drawn or tinted: what it gives is drawn
  // this time and not kept.
  using TintMissHook = std::function<RasterPtr(const std::shared_ptr<const engine::Picture>&,
                                               double, double, const engine::ColorTransform&)>;
  void setTintMissHook(TintMissHook hook) { tintMissHook_ = std::move(hook); }

  // Marks the start of a frame: entries touched from now on count as in use. What a hit test
  // read before it no longer does.
  void beginFrame() {
    ++frame_;
    ++pick_;
  }
  // A hit test reads rasters between frames: what it reads or makes counts as in use until
  // the next hit test or frame, and does not count as shown by the frame.
  void beginPick() {
    ++pick_;
    picking_ = true;
  }
  void endPick() { picking_ = false; }
  // The hit test read the raster of `picture` at (sx, sy) with `t` (identity: the plain one).
  void markPicked(const engine::Picture* picture, double sx, double sy,
                  const engine::ColorTransform& t);
  // The frame about to be drawn shows `picture` at scale (sx, sy) with tint `t`: what it has
  // cached for that counts as in use, so a trim before the frame keeps it. Never rasterizes.
  void touch(const engine::Picture* picture, double sx, double sy, const engine::ColorTransform& t);
  // The current scene holds `picture` at scale (sx, sy), maybe hidden: its raster, if any,
  // counts as one the scene can show. Never rasterizes. After a pass over the whole scene,
  // showablesMarked() makes the marks the ones trims go by.
  void markShowable(const engine::Picture* picture, double sx, double sy);
  void showablesMarked() { showableFrame_ = frame_; }
  // Drops least recently used entries (none touched in the current frame) until each share
  // fits its budget.
  void trim();
  void setBudget(std::size_t rasterBytes, std::size_t tintedBytes, std::size_t staleBytes);
  void setBudget(std::size_t rasterBytes, std::size_t tintedBytes) {
    setBudget(rasterBytes, tintedBytes, rasterBytes / 4);
  }
  // One bound over every raster held, the frame's and what is drawn ahead included: the
  // shares get only what the frame and the rasters on the way leave of it.
  void setTotalBudget(std::size_t bytes);
  // The budgets of the render policy for frames of w x h pixels (render_policy.h), unless
  // budgets were set by hand.
  void followScreen(int w, int h);
  std::size_t totalBudget() const { return totalBudget_; }
  // Bytes the cache may hold beyond what the current frame uses.
  std::size_t budgetBytes() const;
  // Bytes held by entries that the current frame uses.
  std::size_t inUseBytes() const;
  void clear();

  std::size_t rasterCount() const { return rasters_.size(); }
  std::size_t tintedCount() const { return tinted_.size(); }
  std::size_t rasterBytes() const { return rasterBytes_; }
  std::size_t tintedBytes() const { return tintedBytes_; }
  // Rasterizations done so far (misses), for tests and benchmarks.
  std::uint64_t rasterizations() const { return rasterizations_; }
  // Misses met by unpacking a shelved copy instead.
  std::uint64_t unpackings() const { return unpackings_; }

  // Scales closer than this are the same key: a scale that comes out of slightly different
  // arithmetic must not rasterize again.
  static std::int64_t scaleKey(double s);

 private:
  struct Shares {
    std::size_t raster, tinted, stale;
  };
  using PictureKey = PictureScaleKey;
  using PictureKeyHash = PictureScaleKeyHash;
  struct PictureEntry {
    std::weak_ptr<const engine::Picture> owner;  // a freed picture's address may come back
    RasterPtr raster;
    std::uint64_t lastUsed;
    Raster::Box full;      // the whole picture's extent at this scale
    bool partial = false;  // the raster holds only a part of it
    std::uint64_t lastShowable = 0;
    std::uint64_t lastPicked = 0;
    PackedPtr packed = nullptr;  // goes on the shelf with the raster let go
    bool packTried = false;      // packForShelf() looked at it
    std::uint64_t seq = 0;       // when it came in: breaks ties of use in a fixed order
  };
  struct TintKey {
    const engine::Picture* picture;
    std::int64_t sx, sy;
    engine::ColorTransform tint;
    bool operator==(const TintKey&) const = default;
  };
  struct TintKeyHash {
    std::size_t operator()(const TintKey& k) const;
  };
  struct TintEntry {
    std::weak_ptr<const engine::Picture> owner;
    RasterPtr raster;
    std::uint64_t lastUsed;
    Raster::Box full;  // as in the plain raster's entry
    bool partial = false;
    std::uint64_t lastPicked = 0;
    std::uint64_t seq = 0;  // as in the plain raster's entry
  };

  void trimPlain(const Shares& room);
  template <class Entry>
  bool inUse(const Entry& e) const {
    return e.lastUsed >= frame_ || e.lastPicked >= pick_;
  }
  // `dropped` sees each entry before it goes.
  template <class Map, class Pred, class Dropped>
  void trimMap(Map& map, std::size_t& bytes, std::size_t budget, Pred counts, Dropped dropped);
  void shelveEntry(const PictureKey& key, const PictureEntry& e);
  // What the shelf keeps for `key` that serves `visible` (any part, when null), or null.
  const RasterShelf::Item* shelvedFor(const std::shared_ptr<const engine::Picture>& picture,
                                      const PictureKey& key, const Raster::Box* visible);
  RasterPtr unpackShelved(const std::shared_ptr<const engine::Picture>& picture,
                          const PictureKey& key, const Raster::Box* visible);

  std::unordered_map<PictureKey, PictureEntry, PictureKeyHash> rasters_;
  std::unordered_map<TintKey, TintEntry, TintKeyHash> tinted_;
  std::size_t rasterBytes_ = 0, tintedBytes_ = 0, aheadBytes_ = 0;
  std::size_t rasterBudget_, tintedBudget_, staleBudget_, totalBudget_;
  // The most the shelf keeps, when the total leaves that much.
  std::size_t shelfBudget_;
  bool followsScreen_ = true;  // no budget was set by hand
  // The shares as the total bound leaves them now, beside `inUse` bytes the frame uses.
  Shares shares() const { return shares(inUseBytes()); }
  Shares shares(std::size_t inUse) const;
  std::uint64_t frame_ = 1;
  std::uint64_t pick_ = 1;
  bool picking_ = false;
  std::uint64_t showableFrame_ = 0;  // before any pass, every raster counts as showable
  std::uint64_t rasterizations_ = 0;
  // Entries put in so far. Trims go by last use, then by this: never by the order of a hash
  // map keyed on addresses, which differ from run to run, so a seed replays exactly.
  std::uint64_t inserted_ = 0;
  std::uint64_t unpackings_ = 0;
  RasterShelf shelf_;
  std::function<void()> shelfFreed_;
  MissHook missHook_;
  TintMissHook tintMissHook_;
};

}  // namespace render
