#pragma once

#include <stdexcept>
#include <string>

namespace art {

// A problem in an art file. what() reads "FILE:LINE: PROBLEM".
class LoadError : public std::runtime_error {
 public:
  LoadError(std::string file, int line, std::string problem)
      : std::runtime_error(file + ":" + std::to_string(line) + ": " + problem),
        file_(std::move(file)),
        line_(line),
        problem_(std::move(problem)) {}
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  const std::string& problem() const { return problem_; }

 private:
  std::string file_;
  int line_;
  std::string problem_;
};

}  // namespace art
