// The public face of the art loader: reading the file, looking nodes up, checking what the
// app needs. The reading itself is in structure_loader.cpp.

#include "art/art_library.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <fstream>
#include <mutex>
#include <sstream>
#include <utility>

#include "art/load_error.h"
#include "art/structure_loader.h"
#include "art/svg_picture.h"
#include "art/text_scan.h"
#include "engine/worker_pool.h"

namespace art {
namespace {

// 67,108,864 bytes. Tested against the measured size and again after reading, as the file may grow
// in between.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

// Wording for the error in require. The first match wins, so a node with three pages that is
// neither picture nor button is a paged node.
const char* kindName(const engine::NodeDef& d) {
  if (d.picture) return "picture";
  if (d.button) return "button";
  return d.pageCount > 1 ? "paged node" : "group";
}

}  // namespace

// A few tasks on the app's worker pool parsing the pictures handed to them, in the order they
// come: at most a few at once, so that the first frame's own parts find pool threads free.
class ArtLibrary::Parsers {
 public:
  // Waits for the pictures handed over to be parsed.
  ~Parsers() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return running_ == 0; });
  }

  // `ahead`: a picture of the next page, whose parsed document is kept only if there is room.
  void add(std::shared_ptr<const SvgPicture> picture, bool ahead = false) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back({std::move(picture), ahead});
      if (running_ >= maxTasks()) return;
      ++running_;
    }
    engine::WorkerPool::shared().post([this] { work(); });
  }

 private:
  static std::size_t maxTasks() { return std::min(4u, std::max(2u, engine::coreCount()) - 1); }

  void work() {
    for (;;) {
      Queued next;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queue_.empty()) {
          --running_;
          idle_.notify_all();
          return;
        }
        next = std::move(queue_.front());
        queue_.pop_front();
      }
      if (next.ahead)
        next.picture->measureAhead();
      else
        next.picture->bounds();
    }
  }

  struct Queued {
    // Shared ownership keeps a picture alive while it is queued or being parsed, even if its node
    // definition goes first.
    std::shared_ptr<const SvgPicture> picture;
    bool ahead = false;
  };
  std::mutex mutex_;
  std::condition_variable idle_;
  std::deque<Queued> queue_;
  std::size_t running_ = 0;  // tasks posted and not ended
};

ArtLibrary::ArtLibrary() = default;

std::unique_ptr<ArtLibrary> ArtLibrary::load(const std::filesystem::path& file,
                                             const std::optional<EarlyParse>& early) {
  std::string name = file.string();
  // The calls that take an error code report failure without throwing, so the caller gets a
  // LoadError with the file name.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    throw LoadError(name, 1, "cannot open the art file (missing or not a file)");
  std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) throw LoadError(name, 1, "cannot read the art file: " + ec.message());
  if (size > kMaxFileBytes) throw LoadError(name, 1, "the art file is larger than 64 MiB");
  // One read into a string of the file's size: through a string stream it was copied twice.
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) throw LoadError(name, 1, "cannot read the art file");
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Cuts off the unread tail if the file shrank after it was measured.
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad()) throw LoadError(name, 1, "cannot read the art file");
  // Reading exactly the measured count does not set eof, so an unchanged file comes through here
  // too and appends nothing. A file measured at 100 bytes that has grown to 130 gets its last 30
  // here.
  if (!in.eof()) {
    // The file grew since it was measured.
    std::ostringstream rest;
    rest << in.rdbuf();
    text += rest.str();
    if (in.bad()) throw LoadError(name, 1, "cannot read the art file");
    if (text.size() > kMaxFileBytes) throw LoadError(name, 1, "the art file is larger than 64 MiB");
  }
  return loadString(text, name, early);
}

std::unique_ptr<ArtLibrary> ArtLibrary::loadString(std::string_view svg, std::string fileName,
                                                   const std::optional<EarlyParse>& early) {
  std::unique_ptr<ArtLibrary> lib(new ArtLibrary());
  if (early) {
    lib->parsers_ = std::make_unique<Parsers>();
    detail::EarlyPictures pictures{early->root, early->page,
                                   [p = lib->parsers_.get()](auto pic) { p->add(std::move(pic)); }};
    lib->roots_ = detail::loadStructure(svg, fileName, &pictures);
    if (early->nextPage > 0) lib->parseAhead(early->root, early->nextPage);
  } else {
    lib->roots_ = detail::loadStructure(svg, fileName);
  }
  lib->fileName_ = std::move(fileName);
  return lib;
}

// Defined here, where Parsers is a complete type. parsers_ is the last member and so destroyed
// first, which joins the threads before roots_ goes.
ArtLibrary::~ArtLibrary() = default;

void ArtLibrary::parseAhead(std::string_view rootName, int page) {
  const engine::NodeDef* top = root(rootName);
  if (!top) return;
  // Each entry pairs a node with the page its children are judged by: the requested page for the
  // top node, 1 for those below.
  std::vector<std::pair<const engine::NodeDef*, int>> stack{{top, page}};
  while (!stack.empty()) {
    const auto [d, shown] = stack.back();
    stack.pop_back();
    if (auto pic = std::dynamic_pointer_cast<const SvgPicture>(d->picture))
      parsers_->add(std::move(pic), true);
    // Document order; a paged node opens on its first page.
    for (auto it = d->children.rbegin(); it != d->children.rend(); ++it)
      if (it->onPage(shown)) stack.emplace_back(&*it, 1);
  }
}

const engine::NodeDef* ArtLibrary::root(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (const auto& r : roots_)
    if (r.name == name) return &r;
  return nullptr;
}

const engine::NodeDef* ArtLibrary::find(std::string_view name) const {
  if (name.empty()) return nullptr;  // unnamed pictures are not looked up
  for (const auto& r : roots_)
    if (const engine::NodeDef* d = r.find(name)) return d;
  return nullptr;
}

void ArtLibrary::require(const std::vector<Requirement>& needs) const {
  for (const Requirement& need : needs) {
    const engine::NodeDef* d = find(need.name);
    if (!d)
      throw LoadError(fileName_, 1,
                      "missing node " + detail::quote(need.name) + " (needed by the app)");
    if (need.button && !d->button)
      throw LoadError(fileName_, d->line,
                      "node " + detail::quote(need.name) +
                          " must be a button (doll:kind=\"button\"), not a " + kindName(*d));
    if (d->pageCount < need.minPages)
      throw LoadError(fileName_, d->line,
                      "node " + detail::quote(need.name) + " has " + std::to_string(d->pageCount) +
                          (d->pageCount == 1 ? " page" : " pages") + ", the app needs at least " +
                          std::to_string(need.minPages) + " (doll:pages)");
  }
}

void ArtLibrary::parseAllPictures() const {
  std::vector<const engine::NodeDef*> stack;
  // Pushed in reverse so that nodes pop in document order, which makes the reported picture the
  // first bad one in the file.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(&*it);
  while (!stack.empty()) {
    const engine::NodeDef* d = stack.back();
    stack.pop_back();
    if (auto pic = std::dynamic_pointer_cast<const SvgPicture>(d->picture)) {
      std::string error = pic->error();
      if (!error.empty())
        throw LoadError(pic->file(), pic->line(), "librsvg cannot read this picture: " + error);
    }
    for (auto it = d->children.rbegin(); it != d->children.rend(); ++it) stack.push_back(&*it);
  }
}

}  // namespace art
