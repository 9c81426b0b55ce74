/*
 * Turns a transform list into one move-and-scale placement, or throws LoadError with the whole
 * transform quoted or the unknown function named. One index runs left to right through the text,
 * shared by the helpers: parsePlacement reads a function name and its opening bracket,
 * readArguments collects numbers up to the closing one, and stepOf checks them and makes a single
 * step. Each step is then folded into the running total. Sizes are checked on every argument and
 * again on the total, because steps that are each in range can multiply out of it.
 */
#include "art/placement.h"

#include <cctype>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "art/load_error.h"
#include "art/text_scan.h"

namespace art::detail {
namespace {

constexpr double kMinScale = 1e-6;

// The transform being read, for its messages.
struct Transform {
  std::string_view s;
  const std::string& file;
  int line;

  [[noreturn]] void fail(std::string problem) const {
    throw LoadError(file, line, std::move(problem));
  }
};

void skipSeparators(std::string_view s, std::size_t& i) {
  while (i < s.size() && (isWsp(s[i]) || s[i] == ',')) ++i;
}

// The numbers after "fn(" up to the ")", which i is left on.
std::vector<double> readArguments(const Transform& t, std::string_view fn, std::size_t& i) {
  std::string_view s = t.s;
  std::vector<double> args;
  for (;;) {
    skipSeparators(s, i);
    // The only way out of the loop without an error, so the caller can count on s[i] being the
    // bracket and step past it.
    if (i < s.size() && s[i] == ')') break;
    std::optional<double> n = scanNumber(s, i);
    if (!n) t.fail("transform " + quote(s) + ": " + std::string(fn) + "() needs numbers");
    if (!std::isfinite(*n) || std::abs(*n) > kMaxMagnitude)
      t.fail("transform " + quote(s) + ": number too large (at most 1000000)");
    args.push_back(*n);
    // Six is the most that a function here takes (matrix), so a long list stops at its seventh
    // number.
    if (args.size() > 6) t.fail("transform " + quote(s) + ": too many numbers");
  }
  return args;
}

engine::Placement stepOf(const Transform& t, std::string_view fn, const std::vector<double>& args) {
  std::string_view s = t.s;
  engine::Placement step;
  // Both bounds are inclusive. Each branch calls this before it indexes args, which may be empty.
  auto arity = [&](std::size_t lo, std::size_t hi) {
    if (args.size() < lo || args.size() > hi)
      t.fail("transform " + quote(s) + ": " + std::string(fn) + "() takes " +
             (lo == hi ? std::to_string(lo) : std::to_string(lo) + " or " + std::to_string(hi)) +
             " numbers");
  };
  if (fn == "translate") {
    arity(1, 2);
    step.x = args[0];
    step.y = args.size() > 1 ? args[1] : 0;
  } else if (fn == "scale") {
    arity(1, 2);
    step.scaleX = args[0];
    step.scaleY = args.size() > 1 ? args[1] : args[0];
  } else if (fn == "matrix") {
    arity(6, 6);
    // Compared exactly: even a tiny skew is refused, not rounded away.
    if (args[1] != 0 || args[2] != 0)
      t.fail("transform " + quote(s) +
             " rotates or skews: a node can only be moved and scaled "
             "(rotate inside a picture instead)");
    // matrix(2 0 0 3 10 20) scales by 2 and 3, then moves by 10 and 20.
    step = {args[4], args[5], args[0], args[3]};
  } else if (fn == "rotate" || fn == "skewX" || fn == "skewY") {
    t.fail("transform " + quote(s) + ": " + std::string(fn) +
           "() is not a usable placement: a node can only be moved and scaled "
           "(rotate or skew inside a picture instead)");
  } else {
    t.fail("unknown transform " + quote(fn));
  }
  if (step.scaleX == 0 || step.scaleY == 0) t.fail("transform " + quote(s) + " has a zero scale");
  return step;
}

}  // namespace

engine::Placement parsePlacement(std::string_view s, const std::string& file, int line) {
  const Transform t{s, file, line};
  engine::Placement total;
  std::size_t i = 0;
  skipSeparators(s, i);
  while (i < s.size()) {
    std::size_t nameStart = i;
    while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) ++i;
    std::string_view fn = s.substr(nameStart, i - nameStart);
    while (i < s.size() && isWsp(s[i])) ++i;
    if (fn.empty() || i >= s.size() || s[i] != '(') t.fail("cannot read transform " + quote(s));
    ++i;
    std::vector<double> args = readArguments(t, fn, i);
    ++i;
    // The new step applies first and the earlier ones after it: translate(10) scale(2) takes x = 1
    // to 2 and then to 12. The other order would give 22.
    total = stepOf(t, fn, args).then(total);
    skipSeparators(s, i);
  }
  double parts[] = {total.x, total.y, total.scaleX, total.scaleY};
  for (double p : parts)
    if (!std::isfinite(p) || std::abs(p) > kMaxMagnitude)
      t.fail("transform " + quote(s) + " is too large (at most 1000000)");
  // Steps can shrink together too: scale(0.001) scale(0.0001) comes to 1e-7. The absolute value
  // lets negative scales, which mirror, through.
  if (std::abs(total.scaleX) < kMinScale || std::abs(total.scaleY) < kMinScale)
    t.fail("transform " + quote(s) + " scales to (almost) zero");
  return total;
}

}  // namespace art::detail
