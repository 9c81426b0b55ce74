/*
 * Keeps named sets of numbers, each in its own key file inside one folder. Opening a store loads
 * its file into a map, and reads are answered from that map alone. Setting a number changes the
 * map first and then rewrites the whole file, so a failed write costs persistence but not the
 * value in this run. A file that cannot be used is renamed out of the way and the store starts
 * empty; problems go to the log, not to the caller.
 */
#include "platform/desktop_key_value_store.h"

#include "platform/local_time.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <map>

namespace platform {
namespace {

// The consent record is a line or two; anything far bigger is not ours.
constexpr gsize kMaxFileBytes = 64 * 1024;

// The name becomes part of a file name, so no separator may pass, and a leading dot is refused,
// which rules out `..` and hidden files.
bool validStoreName(std::string_view name) {
  if (name.empty() || name.size() > 100 || name.front() == '.') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

// Key files cannot hold every string as a key; refuse the ones that would not read back.
bool validKey(std::string_view key) {
  // The key file parser trims spaces around a key and takes a leading `#` for a comment, so such
  // keys would come back changed or not at all.
  if (key.empty() || key.front() == ' ' || key.back() == ' ' || key.front() == '#') return false;
  for (char c : key)
    if (c == '=' || c == '[' || c == ']' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

struct KeyFileFree {
  void operator()(GKeyFile* k) const { g_key_file_free(k); }
};
using KeyFilePtr = std::unique_ptr<GKeyFile, KeyFileFree>;

// Holds the numbers twice: `values_` answers reads, while `file_` is the document that gets
// written. A value that cannot be stored lives in `values_` only, so the two may differ.
class DesktopKeyValueStore final : public KeyValueStore {
 public:
  // An empty path keeps the store in memory only (a name that cannot be a file name).
  DesktopKeyValueStore(std::string name, std::string folder, std::string path, DebugLog& log)
      : name_(std::move(name)), folder_(std::move(folder)), path_(std::move(path)), log_(log),
        file_(g_key_file_new()) {
    if (!path_.empty()) load();
  }

  std::optional<double> getNumber(std::string_view key) const override {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }

  void setNumber(std::string_view key, double value) override {
    // Done ahead of the checks below, so getNumber() returns the new value even when it cannot be
    // saved.
    values_[std::string(key)] = value;
    if (path_.empty()) return;
    if (!validKey(key)) {
      report("cannot store the key '" + std::string(key) + "'; kept for this run only");
      return;
    }
    if (!std::isfinite(value)) {
      report("cannot store a value that is not a finite number under '" + std::string(key) +
             "'; kept for this run only");
      return;
    }
    // The store's name is also the group name, so the store `consent` writes under `[consent]`.
    g_key_file_set_double(file_.get(), name_.c_str(), std::string(key).c_str(), value);
    write();
  }

 private:
  void report(const std::string& what) { log_.line("store " + name_ + ": " + what); }

  void load() {
    // A missing file is the normal first run, an empty store with nothing to report.
    if (!g_file_test(path_.c_str(), G_FILE_TEST_EXISTS)) return;
    std::string problem;
    gchar* data = nullptr;
    gsize len = 0;
    GError* err = nullptr;
    if (!g_file_get_contents(path_.c_str(), &data, &len, &err)) {
      // `err` is set whenever GLib reports failure here, so its message can be read without a null
      // check; it must then be freed.
      problem = std::string("unreadable: ") + err->message;
      g_error_free(err);
    } else if (len > kMaxFileBytes) {
      problem = "too large to be a store (" + std::to_string(len) + " bytes)";
    } else if (!g_key_file_load_from_data(file_.get(), data, len, G_KEY_FILE_KEEP_COMMENTS, &err)) {
      problem = std::string("not a key file: ") + err->message;
      g_error_free(err);
    } else {
      problem = readValues();
    }
    g_free(data);
    if (problem.empty()) return;

    // Reading may have stopped halfway, so both copies are reset; otherwise values from the
    // rejected file would be served or written back.
    values_.clear();
    file_.reset(g_key_file_new());
    keepAside(problem);
  }

  // Empty when every value of our group is a finite number.
  std::string readValues() {
    // A valid key file without our group counts as an empty store, not as a broken one.
    if (!g_key_file_has_group(file_.get(), name_.c_str())) return {};
    gsize n = 0;
    gchar** keys = g_key_file_get_keys(file_.get(), name_.c_str(), &n, nullptr);
    std::string problem;
    // Stops at the first bad value, because one is enough to reject the whole file.
    for (gsize i = 0; keys && i < n && problem.empty(); ++i) {
      GError* err = nullptr;
      // A return of 0 could be a real value, so failure is told by `err` alone.
      double v = g_key_file_get_double(file_.get(), name_.c_str(), keys[i], &err);
      if (err) {
        problem = std::string("the value of '") + keys[i] + "' is not a number";
        g_error_free(err);
      } else if (!std::isfinite(v)) {
        problem = std::string("the value of '") + keys[i] + "' is not a finite number";
      } else {
        values_[keys[i]] = v;
      }
    }
    g_strfreev(keys);
    return problem;
  }

  // The user's old file may be worth a look; never delete it, move it out of the way.
  void keepAside(const std::string& problem) {
    std::string base = path_ + ".corrupt-" + localTimestamp();
    std::string aside = base;
    // Two files set aside within the same second would share a name, so the second gets `-2`, the
    // next `-3`; the limit keeps the search from running on.
    for (int i = 2; g_file_test(aside.c_str(), G_FILE_TEST_EXISTS) && i < 1000; ++i)
      aside = base + "-" + std::to_string(i);
    if (g_rename(path_.c_str(), aside.c_str()) == 0) {
      report(path_ + " is unusable (" + problem + "); moved aside to " + aside + "; starting empty");
    } else {
      // Kept before the message is built, since the string work may change errno.
      int e = errno;
      report(path_ + " is unusable (" + problem + "); could not move it aside (" + std::strerror(e) +
             "); starting empty");
    }
  }

  // Writes the complete document, not just the changed key. The folder is made here, on the first
  // save, so merely opening a store leaves the disk untouched.
  void write() {
    if (g_mkdir_with_parents(folder_.c_str(), 0700) != 0) {
      int e = errno;
      report("cannot make the folder " + folder_ + ": " + std::strerror(e) +
             "; the value is kept for this run only");
      return;
    }
    gsize len = 0;
    gchar* data = g_key_file_to_data(file_.get(), &len, nullptr);
    GError* err = nullptr;
    // A temporary file in the same folder renamed over the old one: readers see old or new.
    bool ok = g_file_set_contents_full(
        path_.c_str(), data, static_cast<gssize>(len),
        static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT | G_FILE_SET_CONTENTS_DURABLE),
        0600, &err);
    g_free(data);
    if (!ok) {
      report("cannot write " + path_ + ": " + err->message + "; the value is kept for this run only");
      g_error_free(err);
    }
  }

  std::string name_;
  std::string folder_;
  std::string path_;
  // Held by reference, so the log must outlive the store.
  DebugLog& log_;
  // Keeps the parsed file's comments and other groups, so they survive a rewrite.
  KeyFilePtr file_;
  // std::less<> lets find() take a string_view without building a string.
  std::map<std::string, double, std::less<>> values_;
};

}  // namespace

DesktopKeyValueStoreFactory::DesktopKeyValueStoreFactory(std::string folder, DebugLog& log)
    : folder_(std::move(folder)), log_(log) {}

std::string DesktopKeyValueStoreFactory::pathFor(std::string_view name) const {
  gchar* p = g_build_filename(folder_.c_str(), (std::string(name) + ".ini").c_str(), nullptr);
  std::string s = p;
  g_free(p);
  return s;
}

// A store is returned in either case; with an unusable name its path is empty, which turns off
// both loading and saving.
std::unique_ptr<KeyValueStore> DesktopKeyValueStoreFactory::open(std::string_view name) {
  if (!validStoreName(name)) {
    log_.line("store '" + std::string(name) +
              "': not usable as a file name (letters, digits, '_', '-', '.'); kept in memory only");
    return std::make_unique<DesktopKeyValueStore>(std::string(name), folder_, std::string(), log_);
  }
  return std::make_unique<DesktopKeyValueStore>(std::string(name), folder_, pathFor(name), log_);
}

}  // namespace platform
