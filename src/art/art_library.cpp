// The public face of the art loader: reading the file, looking nodes up, checking what the
// app needs. The reading itself is in structure_loader.cpp.

#include "art/art_library.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <utility>

#include "art/load_error.h"
#include "art/structure_loader.h"
#include "art/svg_picture.h"
#include "art/text_scan.h"

namespace art {
namespace {

constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

const char* kindName(const engine::NodeDef& d) {
  if (d.picture) return "picture";
  if (d.button) return "button";
  return d.pageCount > 1 ? "paged node" : "group";
}

}  // namespace

std::unique_ptr<ArtLibrary> ArtLibrary::load(const std::filesystem::path& file) {
  std::string name = file.string();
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
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad()) throw LoadError(name, 1, "cannot read the art file");
  if (!in.eof()) {
    // The file grew since it was measured.
    std::ostringstream rest;
    rest << in.rdbuf();
    text += rest.str();
    if (in.bad()) throw LoadError(name, 1, "cannot read the art file");
    if (text.size() > kMaxFileBytes) throw LoadError(name, 1, "the art file is larger than 64 MiB");
  }
  return loadString(text, name);
}

std::unique_ptr<ArtLibrary> ArtLibrary::loadString(std::string_view svg, std::string fileName) {
  std::unique_ptr<ArtLibrary> lib(new ArtLibrary());
  lib->roots_ = detail::loadStructure(svg, fileName);
  lib->fileName_ = std::move(fileName);
  return lib;
}

ArtLibrary::~ArtLibrary() {
  for (std::thread& t : parsers_) t.join();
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

void ArtLibrary::parseAhead(const std::vector<const engine::NodeDef*>& defs, int page) {
  std::vector<std::shared_ptr<const SvgPicture>> pictures;
  std::vector<const engine::NodeDef*> stack;
  for (const engine::NodeDef* d : defs) {
    if (d->pageCount > 1) {
      for (const engine::NodeDef& c : d->children)
        if (c.onPage(page)) stack.push_back(&c);
    } else {
      stack.push_back(d);
    }
  }
  while (!stack.empty()) {
    const engine::NodeDef* d = stack.back();
    stack.pop_back();
    if (auto pic = std::dynamic_pointer_cast<const SvgPicture>(d->picture)) pictures.push_back(pic);
    for (const engine::NodeDef& c : d->children) stack.push_back(&c);
  }
  if (pictures.empty()) return;
  // The longest parses start first; the document's length is a fair guess at the time.
  std::stable_sort(pictures.begin(), pictures.end(), [](const auto& a, const auto& b) {
    return a->document().size() > b->document().size();
  });
  const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
  const auto threads = std::min<std::size_t>({std::size_t{4}, cores - 1, pictures.size()});
  struct Work {
    std::vector<std::shared_ptr<const SvgPicture>> pictures;
    std::atomic<std::size_t> next{0};
  };
  auto work = std::make_shared<Work>();
  work->pictures = std::move(pictures);
  for (std::size_t i = 0; i < threads; ++i)
    parsers_.emplace_back([work] {
      for (std::size_t k; (k = work->next.fetch_add(1)) < work->pictures.size();)
        work->pictures[k]->bounds();
    });
}

}  // namespace art
