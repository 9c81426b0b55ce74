/*
 * Turns elements of a read art tree into self-contained SVG texts and wraps each in an SvgPicture.
 * makePicture gives out the results; writeAhead may prepare them earlier on worker threads,
 * leaving them in written_ for makePicture to take once. Both go through write, which follows the
 * references, keeps the outermost targets and serialises the copies with pugixml. The threads only
 * read the tree and styles_, and each brings its own Marks. The size budget is charged and
 * problems are thrown in makePicture alone, so neither depends on which thread finished first.
 */
#include "art/picture_documents.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string_view>
#include <thread>
#include <utility>

#include "art/references.h"
#include "art/svg_picture.h"
#include "art/text_scan.h"
#include "engine/worker_pool.h"

namespace art::detail {
namespace {

// pugixml writes its output through this.
struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void* data, std::size_t size) override {
    out.append(static_cast<const char*>(data), size);
  }
};

// The root of a picture's document declares every prefix; copies drop their own.
void stripNamespaceDeclarations(pugi::xml_node svg) {
  // Starts from the children, so the declarations on svg itself stay. An explicit stack replaces
  // recursion.
  std::vector<pugi::xml_node> stack;
  for (pugi::xml_node c = svg.first_child(); c; c = c.next_sibling()) stack.push_back(c);
  while (!stack.empty()) {
    pugi::xml_node n = stack.back();
    stack.pop_back();
    for (pugi::xml_attribute a = n.first_attribute(); a;) {
      // Fetched before the removal, since a removed attribute can no longer lead to the next one.
      pugi::xml_attribute next = a.next_attribute();
      if (std::string_view(a.name()).substr(0, 5) == "xmlns") n.remove_attribute(a);
      a = next;
    }
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
      if (c.type() == pugi::node_element) stack.push_back(c);
  }
}

}  // namespace

// The budget is 16 MiB plus 32 bytes per byte of art: a 1 MiB file may produce 48 MiB of
// documents.
PictureDocuments::PictureDocuments(const ArtTree& tree)
    : tree_(tree), budget_(std::size_t{16} * 1024 * 1024 + 32 * tree.text.size()) {}

void PictureDocuments::writeAhead(
    std::vector<Job> jobs, const std::function<void(std::shared_ptr<const SvgPicture>)>& take) {
  // Must come before the threads start: they read styles_ without a lock.
  findStyles();
  // Early jobs go first, by falling expanded count; the others compare equal and keep their given
  // order.
  std::stable_sort(jobs.begin(), jobs.end(), [this](const Job& a, const Job& b) {
    if (a.early != b.early) return a.early;
    return a.early && tree_.elems[a.idx].expanded > tree_.elems[b.idx].expanded;
  });
  const unsigned cores = std::max(2u, engine::coreCount());
  // One core is left free and four threads are the most: 8 cores and 10 jobs give 4, 2 cores give
  // 1. A single thread is worth running only when there is a take to feed.
  const auto threads = std::min<std::size_t>({std::size_t{4}, cores - 1, jobs.size()});
  if (threads < 2 && !take) return;
  std::vector<Written> out(jobs.size());
  // One char per job, not vector<bool>, whose packed bits would make threads write to the same
  // byte.
  std::vector<char> done(jobs.size(), 0);
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    Marks marks;
    for (std::size_t k; (k = next.fetch_add(1)) < jobs.size();) {
      const Job& job = jobs[k];
      if (tree_.elems[job.idx].expanded > kMaxExpandedElements) continue;  // makePicture says so
      try {
        Written& w = out[k];
        w.pictureNode = job.pictureNode;
        w.document = write(job.idx, job.pictureNode, marks);
        w.problem = checkCharacters(w.document);
        // The text moves into the picture here, leaving w.document empty; makePicture therefore
        // looks at w.picture first.
        if (job.early && take && w.problem.empty()) {
          w.picture = std::make_shared<SvgPicture>(std::move(w.document), tree_.file,
                                                   tree_.elems[job.idx].line);
          take(w.picture);
        }
        // Set last, so a job that threw or was skipped never reaches written_ and makePicture
        // writes it afresh.
        done[k] = 1;
      } catch (...) {
        // Left to makePicture, which reports what went wrong.
      }
    }
  };
  // On the app's kept workers: each part takes documents until none is left.
  engine::WorkerPool::shared().run(threads, [&work](std::size_t) { work(); });
  // Filled here by the calling thread alone, so the map needs no lock.
  for (std::size_t k = 0; k < jobs.size(); ++k)
    if (done[k]) written_.insert_or_assign(jobs[k].idx, std::move(out[k]));
}

std::shared_ptr<const engine::Picture> PictureDocuments::makePicture(int idx, bool pictureNode) {
  const Elem& e = tree_.elems[idx];
  if (e.expanded > kMaxExpandedElements)
    tree_.fail(e.line, "this picture expands to more than " + std::to_string(kMaxExpandedElements) +
                           " elements through its references");
  std::string document, problem;
  // A prepared document counts only if it was written for the same pictureNode, as the two forms
  // differ in content.
  if (auto it = written_.find(idx); it != written_.end() && it->second.pictureNode == pictureNode) {
    if (std::shared_ptr<SvgPicture> made = std::move(it->second.picture)) {
      written_.erase(it);
      // Compared before subtracting, because budget_ is unsigned and would wrap round to a huge
      // allowance.
      if (made->document().size() > budget_)
        tree_.fail(e.line, "the pictures copy too much referenced art (share smaller elements)");
      budget_ -= made->document().size();
      return shared(std::move(made));
    }
    document = std::move(it->second.document);
    problem = std::move(it->second.problem);
    written_.erase(it);
  } else {
    findStyles();
    document = write(idx, pictureNode, marks_);
    problem = checkCharacters(document);
  }
  if (!problem.empty()) tree_.fail(e.line, problem);
  if (document.size() > budget_)
    tree_.fail(e.line, "the pictures copy too much referenced art (share smaller elements)");
  // Charged even when an equal document exists already and its picture is returned below.
  budget_ -= document.size();
  if (auto it = byDocument_.find(document); it != byDocument_.end()) return it->second;
  return shared(std::make_shared<SvgPicture>(std::move(document), tree_.file, e.line));
}

std::shared_ptr<const SvgPicture> PictureDocuments::shared(std::shared_ptr<const SvgPicture> made) {
  // The key is only a view, so it has to point into text that the stored picture keeps alive. When
  // an equal document is present, try_emplace changes nothing and the earlier picture is returned.
  return byDocument_.try_emplace(made->document(), made).first->second;
}

std::string PictureDocuments::write(int idx, bool pictureNode, Marks& marks) const {
  const std::vector<int> copies = outermostCopies(idx, collectTargets(idx, marks), marks);
  return writeDocument(tree_.elems[idx], pictureNode, copies);
}

// Every element the picture reaches through references, transitively, each once.
std::vector<int> PictureDocuments::collectTargets(int idx, Marks& marks) const {
  const std::vector<Elem>& elems = tree_.elems;
  // A new stamp makes the marks of earlier pictures stale without clearing the arrays. They start
  // at 0 and the stamp at 1, so nothing begins as seen.
  const unsigned stamp = ++marks.stamp;
  std::vector<unsigned>& scanned = marks.scanned;
  std::vector<unsigned>& targeted = marks.targeted;
  if (scanned.size() < elems.size()) {
    scanned.assign(elems.size(), 0);
    targeted.assign(elems.size(), 0);
  }
  std::vector<int> targets;
  auto scan = [&](int from) {
    std::vector<int> stack{from};
    while (!stack.empty()) {
      int i = stack.back();
      stack.pop_back();
      if (scanned[i] == stamp) continue;
      scanned[i] = stamp;
      for (int r : elems[i].refs)
        if (targeted[r] != stamp) {
          targeted[r] = stamp;
          targets.push_back(r);
        }
      stack.insert(stack.end(), elems[i].children.begin(), elems[i].children.end());
    }
  };
  scan(idx);
  // targets grows during this loop, hence the index and the size read anew each time. If the
  // picture uses B and B refers to C, scanning B appends C, which is scanned next.
  for (std::size_t k = 0; k < targets.size(); ++k) scan(targets[k]);
  return targets;
}

// Copy only the outermost: a target inside the content or inside another copy is there.
std::vector<int> PictureDocuments::outermostCopies(int idx, const std::vector<int>& targets,
                                                   const Marks& marks) const {
  std::vector<int> copies;
  for (int t : targets) {
    bool inside = false;
    // Walks from the target up to the root. The target's own mark is ignored, or it would exclude
    // itself. With group 5 and its child 7 both targeted, 7 meets 5 on the way up and is dropped,
    // so only 5 is copied.
    for (int p = t; p >= 0 && !inside; p = tree_.elems[p].parent)
      inside = p == idx || (p != t && marks.targeted[p] == marks.stamp);
    if (!inside) copies.push_back(t);
  }
  // Indexes follow document order, so the same set of copies gives the same text however it was
  // reached, which lets equal pictures be shared.
  std::sort(copies.begin(), copies.end());
  return copies;
}

std::string PictureDocuments::writeDocument(const Elem& e, bool pictureNode,
                                            const std::vector<int>& copies) const {
  pugi::xml_document out;
  pugi::xml_node svg = out.append_child("svg");
  svg.append_attribute("xmlns") = kSvgNs;
  svg.append_attribute("xmlns:xlink") = kXlinkNs;
  // Only the SVG and xlink namespaces mean anything to librsvg; others get a plain URI of
  // their own, as libxml2 refuses some that pugixml takes.
  int other = 0;
  for (const std::string& prefix : tree_.namespaceOrder) {
    // Declared above already; a second xmlns:xlink would make the document malformed.
    if (prefix == "xlink") continue;
    const std::string& uri = tree_.namespaces.at(prefix);
    std::string safe = uri == kSvgNs || uri == kXlinkNs || uri == kDollNs
                           ? uri
                           : "urn:dollmaker:other:" + std::to_string(++other);
    svg.append_attribute(("xmlns:" + prefix).c_str()) = safe.c_str();
  }
  if (!copies.empty() || !styles_.empty()) {
    pugi::xml_node defs = svg.append_child("defs");
    for (int st : styles_) defs.append_copy(tree_.elems[st].node);
    for (int c : copies) defs.append_copy(tree_.elems[c].node);
  }
  if (pictureNode) {
    pugi::xml_node g = svg.append_child("g");
    const std::string& dollPrefix = tree_.dollPrefix;
    for (pugi::xml_attribute a = e.node.first_attribute(); a; a = a.next_attribute()) {
      std::string_view name = a.name();
      // dollPrefix includes its colon, so an attribute that merely begins with the same letters is
      // kept.
      if (name == "id" || name == "transform" || name.substr(0, 5) == "xmlns" ||
          name.substr(0, dollPrefix.size()) == dollPrefix)
        continue;
      g.append_copy(a);
    }
    for (pugi::xml_node c = e.node.first_child(); c; c = c.next_sibling()) g.append_copy(c);
  } else {
    svg.append_copy(e.node);
  }
  // Has to follow the last copy, since copied elements bring their own declarations along.
  stripNamespaceDeclarations(svg);
  StringWriter writer;
  // Raw format adds no indentation or line breaks, which could otherwise show up as spaces within
  // text.
  out.save(writer, "", pugi::format_raw | pugi::format_no_declaration);
  return std::move(writer.out);
}

// Character references (&#1;, &#xD800;) decode to what no XML document may hold.
// pugixml writes control characters back as &#N;, which XML refuses to read.
std::string PictureDocuments::checkCharacters(const std::string& document) const {
  std::string problem;
  if (findBadCharacter(document, problem) != std::string_view::npos)
    return "this picture holds a character reference that XML forbids (" + problem + ")";
  for (std::size_t p = document.find("&#"); p != std::string::npos;
       p = document.find("&#", p + 2)) {
    // Reads the decimal number after "&#". Tab (9), line feed (10) and carriage return (13) are
    // the control characters XML accepts, so &#13; passes and &#1; is reported.
    long code = std::strtol(document.c_str() + p + 2, nullptr, 10);
    if (code != 9 && code != 10 && code != 13)
      return "this picture holds a character reference that XML forbids (control character " +
             std::to_string(code) + ")";
  }
  return {};
}

// CSS in <style> elements may style any picture, so every document gets a copy.
void PictureDocuments::findStyles() {
  // The flag, not an empty styles_, tells that the search was done, so art without styles is
  // searched just once.
  if (stylesFound_) return;
  stylesFound_ = true;
  for (std::size_t i = 0; i < tree_.elems.size(); ++i)
    if (std::string_view(tree_.elems[i].node.name()) == "style")
      styles_.push_back(static_cast<int>(i));
}

}  // namespace art::detail
