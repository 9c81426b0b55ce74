/*
 * Keeps parsed handles in a list ordered by recency, with a multimap from owner to list entries
 * and a running total of costs, all changed together under one mutex. A handle leaves through take
 * and comes back through give or offer, and its one reference moves with it. Handles that are
 * dropped get released after the lock is let go.
 */
#include "art/parsed_handles.h"

#include <librsvg/rsvg.h>

#include <vector>

namespace art {
namespace {

void release(const std::vector<RsvgHandle*>& handles) {
  for (RsvgHandle* h : handles) g_object_unref(h);
}

}  // namespace

ParsedHandles& ParsedHandles::shared() {
  // Never destroyed: pictures held by statics may still give handles back at exit.
  static auto* handles = new ParsedHandles;
  return *handles;
}

ParsedHandles::~ParsedHandles() {
  for (const Entry& e : recent_) g_object_unref(e.handle);
}

void ParsedHandles::unlink(List::iterator it) {
  // An owner may have several entries, so the one pointing at this very node is sought. Its index
  // entry goes before the list node it refers to. The handle is not released: that is left to the
  // caller.
  auto [from, to] = byOwner_.equal_range(it->owner);
  for (auto o = from; o != to; ++o)
    if (o->second == it) {
      byOwner_.erase(o);
      break;
    }
  bytes_ -= it->cost;
  recent_.erase(it);
}

RsvgHandle* ParsedHandles::take(const void* owner) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto o = byOwner_.find(owner);
  if (o == byOwner_.end()) return nullptr;
  // Read before unlink, which destroys the entry.
  RsvgHandle* h = o->second->handle;
  unlink(o->second);
  return h;
}

void ParsedHandles::give(const void* owner, RsvgHandle* handle, std::size_t cost) {
  if (!handle) return;
  std::vector<RsvgHandle*> gone;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (byOwner_.count(owner) >= kPerPicture) {
      gone.push_back(handle);
      // The most recent all the same: the ones kept are as good as this one.
      for (auto [o, end] = byOwner_.equal_range(owner); o != end; ++o)
        recent_.splice(recent_.begin(), recent_, o->second);
    } else {
      recent_.push_front({owner, handle, cost});
      byOwner_.emplace(owner, recent_.begin());
      bytes_ += cost;
    }
    // Drops from the old end until the total fits. A handle dearer than the whole budget ends up
    // last in the list and goes too.
    while (bytes_ > budget_ && !recent_.empty()) {
      gone.push_back(recent_.back().handle);
      unlink(std::prev(recent_.end()));
    }
  }
  release(gone);  // freeing a parsed document takes a while: not under the lock
}

void ParsedHandles::offer(const void* owner, RsvgHandle* handle, std::size_t cost) {
  if (!handle) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Nothing is evicted to make room, unlike in give.
    if (bytes_ + cost <= budget_ && byOwner_.count(owner) < kPerPicture) {
      recent_.push_back({owner, handle, cost});
      byOwner_.emplace(owner, std::prev(recent_.end()));
      bytes_ += cost;
      return;
    }
  }
  g_object_unref(handle);
}

void ParsedHandles::forget(const void* owner) {
  std::vector<RsvgHandle*> gone;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Looks the owner up afresh each round, because unlink erases the index entry the iterator
    // stood on.
    for (auto o = byOwner_.find(owner); o != byOwner_.end(); o = byOwner_.find(owner)) {
      gone.push_back(o->second->handle);
      unlink(o->second);
    }
  }
  release(gone);
}

void ParsedHandles::setBudget(std::size_t bytes) {
  std::vector<RsvgHandle*> gone;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    budget_ = bytes;
    while (bytes_ > budget_ && !recent_.empty()) {
      gone.push_back(recent_.back().handle);
      unlink(std::prev(recent_.end()));
    }
  }
  release(gone);
}

std::size_t ParsedHandles::budget() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return budget_;
}

std::size_t ParsedHandles::keptBytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return bytes_;
}

std::size_t ParsedHandles::keptCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return recent_.size();
}

std::size_t ParsedHandles::keptCount(const void* owner) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return byOwner_.count(owner);
}

}  // namespace art
