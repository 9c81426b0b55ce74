#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "doll/doll_snapshot.h"
#include "frontend/options.h"

namespace frontend {

class AppHost;

// Where `dollmaker --export OUT` writes: the file OUT.png, or one picture per source in the
// folder OUT/ (made when missing), named as saved pictures are. A taken name is never
// replaced: the first free NAME-2.png, NAME-3.png, ... is written instead.
class ExportTarget {
 public:
  ExportTarget() = default;
  // Takes away the folders resolve() made, while they are empty.
  ~ExportTarget();
  ExportTarget(const ExportTarget&) = delete;
  ExportTarget& operator=(const ExportTarget&) = delete;

  // Checks OUT for `pictures` pictures, and that a file can be made there; the message of
  // what is wrong, or empty.
  std::string resolve(const std::string& out, std::size_t pictures);
  const std::string& folder() const { return folder_; }
  // The name (without .png) of the next picture.
  std::string stem() const;
  // The written file as the user named its place.
  std::string shown(const std::string& written) const;

 private:
  std::string given_, folder_, stem_;
  bool inFolder_ = false;
  std::vector<std::filesystem::path> made_;  // deepest first
};

// The app run headless behind the command-line export: its editor laid out as on the
// --size screen, the doll of each source put on it and drawn from the art at the height asked.
class DollExporter {
 public:
  DollExporter(const Options& options, const std::string& folder);
  ~DollExporter();
  DollExporter(const DollExporter&) = delete;
  DollExporter& operator=(const DollExporter&) = delete;

  // The doll of every source, in order; the message of the first bad one, or empty.
  std::string read(std::vector<doll::DollSnapshot>& dolls);
  // One picture of `snap` written atomically to `target`; `written` names it. The message of
  // what went wrong, or empty.
  std::string write(const doll::DollSnapshot& snap, const ExportTarget& target,
                    std::string& written);

 private:
  const Options& options_;
  std::unique_ptr<AppHost> host_;
};

// The whole `--export` run; the exit code (0, or 2 with one line on standard error).
int runExport(const Options& options);

}  // namespace frontend
