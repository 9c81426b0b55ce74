#include "platform/desktop/desktop_key_value_store.h"

#include "platform/text_safety.h"

#include "platform/desktop/local_time.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <map>
#include <vector>

namespace platform {
namespace {

// The consent record is a line or two; anything far bigger is not ours.
constexpr gsize kMaxFileBytes = gsize{64} * 1024;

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
  if (key.empty() || key.front() == ' ' || key.back() == ' ' || key.front() == '#') return false;
  for (char c : key)
    if (c == '=' || c == '[' || c == ']' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

// The parser's message quotes the offending line, which may be any size and hold any bytes:
// 300 bytes of it as a terminal shows it (control bytes as escapes) are enough.
std::string shortened(std::string_view text) { return printable(text, kQuoteLimit); }

struct KeyFileFree {
  void operator()(GKeyFile* k) const { g_key_file_free(k); }
};
using KeyFilePtr = std::unique_ptr<GKeyFile, KeyFileFree>;

class DesktopKeyValueStore final : public KeyValueStore {
 public:
  // An empty path keeps the store in memory only (a name that cannot be a file name).
  DesktopKeyValueStore(std::string name, std::string folder, std::string path, DebugLog& log)
      : name_(std::move(name)),
        folder_(std::move(folder)),
        path_(std::move(path)),
        log_(log),
        file_(g_key_file_new()) {
    if (!path_.empty()) load();
  }

  std::optional<double> getNumber(std::string_view key) const override {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }

  void setNumber(std::string_view key, double value) override {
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
    g_key_file_set_double(file_.get(), name_.c_str(), std::string(key).c_str(), value);
    write();
  }

 private:
  void report(const std::string& what) { log_.line("store " + name_ + ": " + what); }

  void load() {
    std::string problem;
    std::string data;
    switch (readRecord(data, problem)) {
      case Read::Missing: return;
      case Read::Unusable: keepAside(problem); return;
      case Read::Ok: break;
    }
    GError* err = nullptr;
    if (!g_key_file_load_from_data(file_.get(), data.data(), data.size(), G_KEY_FILE_KEEP_COMMENTS,
                                   &err)) {
      problem = "not a key file: " + shortened(err->message);
      g_error_free(err);
      keepAside(problem);
      return;
    }
    readValues();
  }

  enum class Read { Ok, Missing, Unusable };

  // Only a regular file of a record's size is read. No link is followed and nothing can block:
  // a pipe, a device or a link to one in the record's place would otherwise hang the start or
  // be read whole before any size check.
  Read readRecord(std::string& data, std::string& problem) const {
    int fd = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      int e = errno;
      if (e == ENOENT || e == ENOTDIR) return Read::Missing;
      problem = e == ELOOP ? "a link, not a file" : std::string("unreadable: ") + std::strerror(e);
      return Read::Unusable;
    }
    struct stat st {};
    Read result = Read::Ok;
    if (::fstat(fd, &st) != 0) {
      problem = std::string("unreadable: ") + std::strerror(errno);
      result = Read::Unusable;
    } else if (S_ISDIR(st.st_mode)) {
      problem = "unreadable: a folder, not a file";
      result = Read::Unusable;
    } else if (!S_ISREG(st.st_mode)) {
      problem = "not a plain file";
      result = Read::Unusable;
    } else if (st.st_size > static_cast<off_t>(kMaxFileBytes)) {
      problem = "too large to be a store (" + std::to_string(st.st_size) + " bytes)";
      result = Read::Unusable;
    } else {
      // One byte more than allowed tells a file that grew since fstat.
      data.resize(kMaxFileBytes + 1);
      std::size_t got = 0;
      while (got < data.size()) {
        ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
          problem = std::string("unreadable: ") + std::strerror(errno);
          result = Read::Unusable;
          break;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
      }
      data.resize(got);
      if (result == Read::Ok && got > kMaxFileBytes) {
        problem = "too large to be a store";
        result = Read::Unusable;
      }
    }
    ::close(fd);
    return result;
  }

  // Values that are not finite numbers read as absent, and stay in the file untouched until
  // they are set: an edited or newer record keeps whatever it holds beside the answer.
  void readValues() {
    if (!g_key_file_has_group(file_.get(), name_.c_str())) return;
    gsize n = 0;
    gchar** keys = g_key_file_get_keys(file_.get(), name_.c_str(), &n, nullptr);
    for (gsize i = 0; keys && i < n; ++i) {
      GError* err = nullptr;
      double v = g_key_file_get_double(file_.get(), name_.c_str(), keys[i], &err);
      if (err) {
        report(std::string("the value of '") + keys[i] + "' is not a number; ignored");
        g_error_free(err);
      } else if (!std::isfinite(v)) {
        report(std::string("the value of '") + keys[i] + "' is not a finite number; ignored");
      } else {
        values_[keys[i]] = v;
      }
    }
    g_strfreev(keys);
  }

  // The user's old file may be worth a look; never delete it, move it out of the way.
  void keepAside(const std::string& problem) {
    values_.clear();
    file_.reset(g_key_file_new());
    std::string base = path_ + ".corrupt-" + localTimestamp();
    std::string aside = base;
    for (int i = 2; g_file_test(aside.c_str(), G_FILE_TEST_EXISTS) && i < 1000; ++i)
      aside = base + "-" + std::to_string(i);
    if (g_rename(path_.c_str(), aside.c_str()) == 0) {
      report(path_ + " is unusable (" + problem + "); moved aside to " + aside +
             "; starting empty");
    } else {
      int e = errno;
      report(path_ + " is unusable (" + problem + "); could not move it aside (" +
             std::strerror(e) + "); starting empty");
    }
  }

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
    bool ok =
        g_file_set_contents_full(path_.c_str(), data, static_cast<gssize>(len),
                                 static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT |
                                                                    G_FILE_SET_CONTENTS_DURABLE),
                                 0600, &err);
    g_free(data);
    if (!ok) {
      report("cannot write " + path_ + ": " + err->message +
             "; the value is kept for this run only");
      g_error_free(err);
    }
  }

  std::string name_;
  std::string folder_;
  std::string path_;
  DebugLog& log_;
  KeyFilePtr file_;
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

namespace {

// The temporary files an atomic replace leaves when the app is killed mid-write: the record's
// name, a dot and six random letters or digits.
bool isStaleTemporary(const std::string& entry, const std::string& recordName) {
  if (entry.size() != recordName.size() + 7 || entry.rfind(recordName + ".", 0) != 0) return false;
  for (std::size_t i = recordName.size() + 1; i < entry.size(); ++i)
    if (!g_ascii_isalnum(entry[i])) return false;
  return true;
}

}  // namespace

void DesktopKeyValueStoreFactory::removeStaleTemporaries(const std::string& recordName) {
  GDir* d = g_dir_open(folder_.c_str(), 0, nullptr);
  if (!d) return;
  std::vector<std::string> stale;
  while (const gchar* e = g_dir_read_name(d))
    if (isStaleTemporary(e, recordName)) stale.emplace_back(e);
  g_dir_close(d);
  for (const auto& e : stale) {
    gchar* p = g_build_filename(folder_.c_str(), e.c_str(), nullptr);
    // Only plain files: whatever else carries such a name is not ours to remove.
    if (g_file_test(p, G_FILE_TEST_IS_REGULAR) && !g_file_test(p, G_FILE_TEST_IS_SYMLINK)) {
      if (g_unlink(p) == 0)
        log_.line("store: removed " + std::string(p) + ", left by an interrupted write");
    }
    g_free(p);
  }
}

std::unique_ptr<KeyValueStore> DesktopKeyValueStoreFactory::open(std::string_view name) {
  if (!validStoreName(name)) {
    log_.line("store '" + std::string(name) +
              "': not usable as a file name (letters, digits, '_', '-', '.'); kept in memory only");
    return std::make_unique<DesktopKeyValueStore>(std::string(name), folder_, std::string(), log_);
  }
  removeStaleTemporaries(std::string(name) + ".ini");
  return std::make_unique<DesktopKeyValueStore>(std::string(name), folder_, pathFor(name), log_);
}

}  // namespace platform
