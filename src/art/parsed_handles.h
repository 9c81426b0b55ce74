#pragma once

#include <cstddef>
#include <list>
#include <mutex>
#include <unordered_map>

using RsvgHandle = struct _RsvgHandle;

namespace art {

// The parsed pictures kept for drawing again, for all pictures together. librsvg's parsed
// documents are most of what the art holds (about 23 MB for every picture of the app's art),
// while parsing one again costs about a thirtieth of drawing it; so only the recently drawn
// are kept, within a budget of estimated bytes, and the least recently used go first.
// A handle draws on one thread at a time: it is taken out while it draws and given back after,
// so a picture drawn in bands side by side parses a second handle, kept alike.
class ParsedHandles {
 public:
  // The one the pictures use.
  static ParsedHandles& shared();

  ParsedHandles() = default;
  ~ParsedHandles();
  ParsedHandles(const ParsedHandles&) = delete;
  ParsedHandles& operator=(const ParsedHandles&) = delete;

  // One of `owner`'s kept handles, now the caller's; null when none is kept.
  RsvgHandle* take(const void* owner);
  // Keeps `handle` (the caller's reference) for `owner`; the least recently used go when the
  // budget is passed, this one too when it alone is over it. A picture keeps a few handles at
  // most: drawn in bands on every worker at once, it would otherwise fill the budget with
  // copies of itself and push the other pictures out.
  void give(const void* owner, RsvgHandle* handle, std::size_t cost);
  // Keeps `handle` only where it fits beside those kept, as the least recently used: a picture
  // parsed ahead of its need pushes out none drawn lately. Frees it otherwise.
  void offer(const void* owner, RsvgHandle* handle, std::size_t cost);
  // Frees every handle kept for `owner` (a picture going away).
  void forget(const void* owner);

  void setBudget(std::size_t bytes);
  std::size_t budget() const;
  std::size_t keptBytes() const;
  std::size_t keptCount() const;
  std::size_t keptCount(const void* owner) const;

  // What a parsed document of `documentBytes` holds, about: a fixed part per handle, and a
  // few bytes per byte of the document (measured on the app's art with mallinfo2).
  static std::size_t costOf(std::size_t documentBytes) {
    return std::size_t{24} * 1024 + documentBytes * 7 / 2;
  }

 private:
  struct Entry {
    const void* owner;
    RsvgHandle* handle;
    std::size_t cost;
  };
  using List = std::list<Entry>;

  void unlink(List::iterator it);  // under the lock

  mutable std::mutex mutex_;
  List recent_;  // the most recently given first
  std::unordered_multimap<const void*, List::iterator> byOwner_;
  std::size_t bytes_ = 0;
  std::size_t budget_ = kDefaultBudget;

  // About a doll's worth, a sixth of what every picture of the art would hold. The monkey's
  // peak held 18 MB of parsed pictures when all were kept; 8 MB here kept 9 of them, this 5,
  // and a smaller budget gave no less resident memory.
  static constexpr std::size_t kDefaultBudget = 4u << 20;
  static constexpr std::size_t kPerPicture = 2;
};

}  // namespace art
