#pragma once

#include <string>
#include <vector>

namespace frontend {

// The whole program: options, then the window or the headless runner. Returns the exit code.
int run(const std::vector<std::string>& args, const std::string& defaultArtFile,
        const std::string& version);

// Runs the app headless on a virtual clock through `scriptText`'s commands.
int runHeadless(const struct Options& options);
// Plays random events headless, checking the invariants after each; returns the exit code.
int runMonkey(const struct Options& options);
// Opens the window; returns the exit code.
int runWindow(const struct Options& options);

}  // namespace frontend
