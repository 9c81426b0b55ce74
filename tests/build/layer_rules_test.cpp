// Which folder may include what. Arrows point down only: engine knows nothing above it, the
// application never sees how pictures are drawn or which desktop it runs on, and the
// application's folders include each other without cycles.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct SourceFile {
  std::string path;  // relative to src/, with '/'
  std::string text;
};

// A path without a slash comes back whole, because find gives npos; that is why the rules below
// can compare the result with "main.cpp".
std::string topFolder(const std::string& path) { return path.substr(0, path.find('/')); }

// Keeps the whole folder, unlike topFolder: "app/core/c.cpp" gives "app/core", and a file directly
// in src/ gives an empty string.
std::string folderOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

const std::set<std::string> kApplication = {"app",   "context", "record", "items",
                                            "color", "zelwick", "export"};

// The services the application may call are the headers at the top of platform/; its
// folders hold their implementations: desktop/ for the desktop, scripted/ for scripts.
bool isPlatformInterface(const std::string& header) {
  // The comparison is with the exact folder, so "platform/browser.h" passes while
  // "platform/desktop/desktop_browser.h" does not.
  return folderOf(header) == "platform" && header.size() > 2 &&
         header.compare(header.size() - 2, 2, ".h") == 0;
}

// What a link target of the build brings to an include line: its name in messages and the
// headers it provides. Every library the build links must stand here (a test checks it).
struct Library {
  const char* target;
  const char* name;
  std::vector<std::string> headers;  // prefixes
};
const std::vector<Library>& libraries() {
  static const std::vector<Library> libs = {
      {"PkgConfig::SDL2", "SDL", {"SDL"}},
      {"PkgConfig::CAIRO", "cairo", {"cairo"}},
      {"PkgConfig::RSVG", "librsvg", {"librsvg/"}},
      {"PkgConfig::PUGIXML", "pugixml", {"pugixml"}},
      {"PkgConfig::PNG", "libpng", {"png.h", "pngconf.h"}},
      {"PkgConfig::ZLIB", "zlib", {"zlib.h"}},
      {"PkgConfig::GLIB", "GLib", {"glib", "gio/"}},
      {"PkgConfig::LZ4", "LZ4", {"lz4"}},
      {"PkgConfig::X11", "Xlib", {"X11/"}},
      {"PkgConfig::PANGO", "pango", {"pango/"}},
      {"nlohmann_json::nlohmann_json", "nlohmann-json", {"nlohmann/"}},
      {"Threads::Threads", "Threads", {"pthread.h"}},
      {"GTest::gtest", "GoogleTest", {"gtest/", "gmock/"}},
      {"benchmark::benchmark", "Google Benchmark", {"benchmark/"}},
  };
  return libs;
}

// The C and POSIX headers any layer above the engine may use.
bool isSystemHeader(const std::string& header) {
  static const char* const system[] = {"assert.h", "dirent.h", "errno.h",  "fcntl.h", "malloc.h",
                                       "poll.h",   "signal.h", "spawn.h",  "stdio.h", "stdlib.h",
                                       "string.h", "time.h",   "unistd.h", "sys/"};
  for (const char* h : system)
    if (header.rfind(h, 0) == 0) return true;
  return false;
}

// The library whose header this is: its name, "?" for a header of no library the table
// knows, empty for the standard library.
std::string libraryOf(const std::string& header) {
  for (const Library& l : libraries())
    for (const std::string& prefix : l.headers)
      if (header.rfind(prefix, 0) == 0) return l.name;
  if (header.find_first_of("./") == std::string::npos || isSystemHeader(header)) return {};
  return "?";
}

// A layer of the build: a doll_layer() call of src/CMakeLists.txt.
struct Layer {
  std::string name;
  std::vector<std::string> dirs;    // under src/
  std::set<std::string> libraries;  // names of libraries(), from its PRIVATE targets
  std::vector<std::string> unknownTargets;
};

std::vector<Layer> parseLayers(const std::string& cmake) {
  std::vector<Layer> layers;
  std::string text;  // without comments
  std::istringstream lines(cmake);
  for (std::string line; std::getline(lines, line);) text += line.substr(0, line.find('#')) + "\n";
  const std::regex call(R"(\bdoll_layer\s*\(([^)]*)\))");
  for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
    std::istringstream words((*it)[1].str());
    Layer l;
    words >> l.name;
    if (l.name == "name") continue;  // the function's own definition
    std::string mode, w;
    while (words >> w) {
      if (w == "DIRS" || w == "DEPS" || w == "PRIVATE") {
        mode = w;
      } else if (mode == "DIRS") {
        l.dirs.push_back(w);
      } else if (mode == "PRIVATE") {
        auto lib = std::find_if(libraries().begin(), libraries().end(),
                                [&](const Library& x) { return w == x.target; });
        if (lib == libraries().end())
          l.unknownTargets.push_back(w);
        else
          l.libraries.insert(lib->name);
      }
    }
    if (l.dirs.empty()) l.dirs.push_back(l.name);
    layers.push_back(std::move(l));
  }
  return layers;
}

const std::vector<Layer>& buildLayers() {
  static const std::vector<Layer> layers = [] {
    std::ifstream in(fs::path(DOLL_SOURCE_DIR) / "src" / "CMakeLists.txt");
    std::stringstream text;
    text << in.rdbuf();
    return parseLayers(text.str());
  }();
  return layers;
}

// The layer that names the file's folder most closely, or null (main.cpp).
const Layer* layerOf(const std::string& path, const std::vector<Layer>& layers) {
  const Layer* best = nullptr;
  std::size_t bestLength = 0;
  for (const Layer& l : layers)
    for (const std::string& d : l.dirs)
      if (path.rfind(d + "/", 0) == 0 && d.size() >= bestLength) {
        best = &l;
        bestLength = d.size();
      }
  return best;
}

// Whether a file in `path` may include our own header `header`.
bool mayInclude(const std::string& path, const std::string& header) {
  // The order of the tests matters. Engine headers and headers of the same top folder are accepted
  // first, so the refusals further down concern other folders only.
  const std::string from = topFolder(path), to = topFolder(header);
  if (from == "frontend" || from == "main.cpp") return true;
  if (to == "engine") return true;
  // This lets app/layout include app/core freely; circles between such subfolders are left to
  // cycles().
  if (from == to) return true;
  if (from == "art") return false;
  if (from == "render") return to == "art";
  if (from == "platform" || from == "engine" || from == "doll") return false;
  if (kApplication.count(from))
    return to == "doll" || kApplication.count(to) || isPlatformInterface(header);
  // An unknown top folder is refused anything but engine and itself.
  return false;
}

// Folders that include each other. Each edge keeps the folders of the first include that made
// it, so that a cycle names where it runs.
using Edges = std::map<std::string, std::map<std::string, std::pair<std::string, std::string>>>;

std::vector<std::string> cycles(const Edges& edges) {
  std::vector<std::string> found;
  std::map<std::string, int> state;  // 0 new, 1 on the path, 2 done
  std::vector<std::string> pathStack;
  auto named = [&](const std::string& a, const std::string& b) { return edges.at(a).at(b); };
  std::function<void(const std::string&)> visit = [&](const std::string& n) {
    state[n] = 1;
    pathStack.push_back(n);
    auto it = edges.find(n);
    if (it != edges.end())
      for (const auto& [m, _] : it->second) {
        if (state[m] == 1) {
          auto p = std::find(pathStack.begin(), pathStack.end(), m);
          std::vector<std::string> loop(p, pathStack.end());
          loop.push_back(m);
          std::string c = named(loop[0], loop[1]).first;
          for (std::size_t i = 0; i + 1 < loop.size(); ++i)
            c += " -> " + named(loop[i], loop[i + 1]).second;
          found.push_back("include cycle: " + c);
        } else if (state[m] == 0) {
          visit(m);
        }
      }
    pathStack.pop_back();
    state[n] = 2;
  };
  for (const auto& [n, _] : edges)
    if (state[n] == 0) visit(n);
  return found;
}

std::vector<std::string> checkLayers(const std::vector<SourceFile>& files,
                                     const std::vector<Layer>& layers) {
  std::vector<std::string> problems;
  // Between top folders, each on its own; and between the folders inside one top folder.
  Edges tops, inner;
  const std::regex include(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
  for (const auto& f : files) {
    const Layer* layer = layerOf(f.path, layers);
    std::istringstream in(f.text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
      ++n;
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string header = m[2];
      const std::string where = f.path + ":" + std::to_string(n) + ": ";
      if (m[1] == "<") {
        const std::string top = topFolder(f.path);
        const std::string lib = libraryOf(header);
        if (!lib.empty() && lib != "?") {
          if (!(layer && layer->libraries.count(lib)))
            problems.push_back(where + top + " may not use " + lib + " (<" + header + ">)");
        } else if (top == "engine") {
          if (header.find('.') != std::string::npos)
            problems.push_back(where + "engine uses the standard library only (<" + header + ">)");
        } else if (lib == "?") {
          problems.push_back(where + top + " may not use a library the build does not link (<" +
                             header + ">)");
        }
        continue;
      }
      if (header.find('/') == std::string::npos) continue;  // a header beside the file
      if (!mayInclude(f.path, header))
        problems.push_back(where + topFolder(f.path) + " may not include \"" + header + "\"");
      const std::string from = folderOf(f.path), to = folderOf(header);
      if (topFolder(from) != topFolder(to))
        tops[topFolder(from)].emplace(topFolder(to), std::pair{from, to});
      else if (from != to)
        inner[from].emplace(to, std::pair{from, to});
    }
  }
  for (auto& c : cycles(tops)) problems.push_back(c);
  for (auto& c : cycles(inner)) problems.push_back(c);
  return problems;
}

std::vector<std::string> checkLayers(const std::vector<SourceFile>& files) {
  return checkLayers(files, buildLayers());
}

// Every node name under the app's root in the art: ids between `<g id="AppRoot"` and its end.
std::set<std::string> appNodeNames(const std::string& svg) {
  std::set<std::string> names;
  // The search wants `id` as the first attribute of the group. If the root is not found the set is
  // empty, which the source tree test guards against.
  const auto start = svg.find("<g id=\"AppRoot\"");
  if (start == std::string::npos) return names;
  // The first alternative takes a whole <g> tag, opening, closing or self-closing; the second
  // takes an id on any other element. The `re` delimiter is needed because the pattern itself
  // contains )".
  const std::regex tag(R"re(<(/?)g\b([^>]*?)(/?)>|\bid="([^"]+)")re");
  // Counts open groups. The scan begins at the root's own tag, so depth becomes 1 at once and
  // returns to 0 at the tag that closes the root.
  int depth = 0;
  for (std::sregex_iterator it(svg.begin() + static_cast<std::ptrdiff_t>(start), svg.end(), tag),
       end;
       it != end; ++it) {
    const std::smatch& m = *it;
    if (m[4].matched) {
      names.insert(m[4]);
      continue;
    }
    // A named copy, because `id` holds iterators into the string that was searched. The second
    // search is needed since the tag match has already consumed the group's id.
    const std::string attrs = m[2];
    std::smatch id;
    if (std::regex_search(attrs, id, std::regex(R"re(\bid="([^"]+)")re"))) names.insert(id[1]);
    if (m[1].length())
      --depth;
    else if (!m[3].length())
      ++depth;
    // Without this stop, groups that follow the root, such as HouseBanner, would be counted as the
    // app's.
    if (depth == 0) break;
  }
  return names;
}

// The platform serves the app through its interfaces and knows none of its nodes: a quoted
// name of one in a platform file is a lookup the app should have passed in.
std::vector<std::string> checkPlatformNamesNoAppNode(const std::vector<SourceFile>& files,
                                                     const std::set<std::string>& appNodes) {
  std::vector<std::string> problems;
  // Matches a quoted string that is one identifier from quote to quote, so a name inside a longer
  // message is not reported.
  const std::regex literal(R"re("([A-Za-z_][A-Za-z0-9_]*)")re");
  for (const auto& f : files) {
    if (topFolder(f.path) != "platform") continue;
    std::istringstream in(f.text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
      for (std::sregex_iterator it(line.begin(), line.end(), literal), end; it != end; ++it)
        if (appNodes.count((*it)[1]))
          problems.push_back(f.path + ":" + std::to_string(n) + ": platform names the app node \"" +
                             (*it)[1].str() + "\"");
  }
  return problems;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

TEST(LayerRules, TheSourceTreeKeepsThem) {
  const fs::path src = fs::path(DOLL_SOURCE_DIR) / "src";
  std::vector<SourceFile> files;
  for (const auto& e : fs::recursive_directory_iterator(src)) {
    if (!e.is_regular_file()) continue;
    const auto ext = e.path().extension();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    // generic_string gives '/' on every system, which topFolder and folderOf rely on.
    files.push_back({fs::relative(e.path(), src).generic_string(), text.str()});
  }
  // A wrong directory would yield few files or none, and the checks below would then pass without
  // testing anything.
  ASSERT_GT(files.size(), 50u);
  auto problems = checkLayers(files);
  EXPECT_TRUE(problems.empty()) << joined(problems);

  std::ifstream art(fs::path(DOLL_ART_DIR) / "dollmaker.svg");
  std::stringstream svg;
  svg << art.rdbuf();
  const std::set<std::string> appNodes = appNodeNames(svg.str());
  // Proves that the art was read and its root found; an empty set of names would let the platform
  // check pass on any source.
  ASSERT_TRUE(appNodes.count("Banneradspace") && appNodes.count("Firstbutton"));
  ASSERT_FALSE(appNodes.count("HouseBanner")) << "the house ads' nodes are the platform's own";
  problems = checkPlatformNamesNoAppNode(files, appNodes);
  EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST(LayerRules, APlatformFileNamingAnAppNodeIsCaught) {
  const std::string svg =
      "<svg><g id=\"AppRoot\"><g id=\"Banneradspace\"/><g id=\"Editor\"><rect id=\"Savebutton\"/>"
      "</g></g><g id=\"HouseBanner\"></g></svg>";
  const auto names = appNodeNames(svg);
  EXPECT_EQ(names, (std::set<std::string>{"AppRoot", "Banneradspace", "Editor", "Savebutton"}));
  // One of three is at fault: the header names a node outside the root, and the layout file
  // belongs to the app, which may name its own nodes.
  auto problems = checkPlatformNamesNoAppNode(
      {{"platform/desktop/house_ad_service.cpp", "int a;\nfind(\"Banneradspace\");\n"},
       {"platform/desktop/house_ad_service.h", "constexpr auto k = \"HouseBanner\";"},
       {"app/layout/layout.cpp", "find(\"Banneradspace\");"}},
      names);
  ASSERT_EQ(problems.size(), 1u) << joined(problems);
  EXPECT_EQ(
      problems[0],
      "platform/desktop/house_ad_service.cpp:2: platform names the app node \"Banneradspace\"");
}

TEST(LayerRules, WrongIncludesAreCaught) {
  struct Case {
    const char* path;
    const char* text;
    const char* problem;  // a part of the message; empty: allowed
  } cases[] = {
      {"engine/node.cpp", "#include \"render/renderer.h\"", "engine may not include"},
      {"engine/node.cpp", "#include <glib.h>", "engine may not use GLib"},
      {"engine/node.cpp", "#include <unistd.h>", "standard library only"},
      {"engine/node.cpp", "#include <vector>", ""},
      {"art/a.cpp", "#include <pugixml.hpp>", ""},
      {"art/a.cpp", "#include \"render/raster_cache.h\"", "art may not include"},
      {"render/r.cpp", "#include \"art/svg_picture.h\"", ""},
      {"render/r.cpp", "#include <SDL.h>", "render may not use SDL"},
      {"platform/key_value_store.h", "#include <glib.h>", "platform may not use GLib"},
      {"platform/desktop/desktop_browser.cpp", "#include <SDL.h>", ""},
      {"doll/doll.cpp", "#include \"platform/random_source.h\"", "doll may not include"},
      {"app/screens/s.cpp", "#include <SDL.h>", "app may not use SDL"},
      {"items/face.cpp", "  #  include <cairo.h>", "items may not use cairo"},
      {"color/panel.cpp", "#include \"render/renderer.h\"", "color may not include"},
      {"saving/save.cpp", "#include \"art/art_library.h\"", "saving may not include"},
      {"app/core/c.cpp", "#include \"platform/desktop/desktop_browser.h\"", "app may not include"},
      {"app/core/c.cpp", "#include \"platform/scripted/scripted_ad_service.h\"",
       "app may not include"},
      {"platform/scripted/scripted_ad_service.cpp", "#include <glib.h>",
       "platform may not use GLib"},
      {"app/core/c.cpp", "#include \"platform/browser.h\"", ""},
      {"items/face.cpp", "#include \"doll/doll.h\"", ""},
      {"frontend/window.cpp", "#include \"render/renderer.h\"", ""},
  };
  for (const auto& c : cases) {
    auto problems = checkLayers({{c.path, c.text}});
    if (*c.problem == 0) {
      EXPECT_TRUE(problems.empty()) << c.path << ": " << c.text << "\n" << joined(problems);
    } else {
      ASSERT_EQ(problems.size(), 1u) << c.path << ": " << c.text;
      EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
      EXPECT_EQ(problems[0].rfind(std::string(c.path) + ":1: ", 0), 0u) << problems[0];
    }
  }
}

TEST(LayerRules, ApplicationFoldersMayNotIncludeEachOtherInACircle) {
  // All files go into one call because no single one holds the circle. The include from
  // app/app_root.h leads into the circle without being part of it, so it adds no second message.
  auto problems = checkLayers({
      {"items/face_page.cpp", "#include \"app/core/app_context.h\""},
      {"app/core/app_context.h", "#include \"color/panel.h\""},
      {"color/panel.h", "#include \"items/face_page.h\""},
      {"app/app_root.h", "#include \"items/face_page.h\""},  // down only: fine
  });
  ASSERT_EQ(problems.size(), 1u) << joined(problems);
  EXPECT_NE(problems[0].find("include cycle"), std::string::npos) << problems[0];
  // Finding the subfolder's name shows that edges use full folders, not just "app".
  EXPECT_NE(problems[0].find("app/core"), std::string::npos) << problems[0];
}

}  // namespace

namespace {

// Which libraries a layer may use comes from the build: the PRIVATE targets of its
// doll_layer() call. A library the table of headers does not know fails here first.
TEST(LayerRules, TheBuildSaysWhichLibrariesEachLayerLinks) {
  const auto& layers = buildLayers();
  auto named = [&](const std::string& n) {
    auto it =
        std::find_if(layers.begin(), layers.end(), [&](const Layer& l) { return l.name == n; });
    return it == layers.end() ? nullptr : &*it;
  };
  for (const Layer& l : layers)
    EXPECT_TRUE(l.unknownTargets.empty())
        << l.name << " links " << l.unknownTargets.front() << ", whose headers no row names";
  const Layer* app = named("app");
  ASSERT_NE(app, nullptr);
  EXPECT_TRUE(app->libraries.count("zlib") && app->libraries.count("nlohmann-json"));
  EXPECT_FALSE(app->libraries.count("LZ4"));
  ASSERT_NE(named("render"), nullptr);
  EXPECT_TRUE(named("render")->libraries.count("LZ4"));
  EXPECT_EQ(layerOf("platform/desktop/desktop_browser.cpp", layers)->name, "platform_desktop");
  EXPECT_EQ(layerOf("platform/browser.cpp", layers)->name, "platform_api");
  EXPECT_EQ(layerOf("color/color_panel.cpp", layers), app);

  const auto made = parseLayers(
      "# doll_layer(commented PRIVATE PkgConfig::SDL2)\n"
      "doll_layer(low PRIVATE PkgConfig::LZ4)\n"
      "doll_layer(high DIRS high high/deep\n   DEPS doll_low PRIVATE Made::Up)\n");
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0].dirs, std::vector<std::string>{"low"});
  EXPECT_EQ(made[0].libraries, std::set<std::string>{"LZ4"});
  EXPECT_EQ(made[1].dirs, (std::vector<std::string>{"high", "high/deep"}));
  EXPECT_EQ(made[1].unknownTargets, std::vector<std::string>{"Made::Up"});
  EXPECT_TRUE(checkLayers({{"low/a.cpp", "#include <lz4.h>"}}, made).empty());
  EXPECT_EQ(checkLayers({{"high/deep/a.cpp", "#include <lz4.h>"}}, made).size(), 1u);
}

TEST(LayerRules, AHeaderOfALibraryTheLayerDoesNotLinkIsCaught) {
  struct Case {
    const char* path;
    const char* text;
    const char* problem;  // a part of the message; empty: allowed
  } cases[] = {
      {"color/color_panel.cpp", "#include <lz4.h>", "color may not use LZ4"},
      {"render/raster_shelf.cpp", "#include <lz4.h>", ""},
      {"record/doll_record.cpp", "#include <nlohmann/json.hpp>", ""},
      {"doll/doll.cpp", "#include <nlohmann/json.hpp>", "doll may not use nlohmann-json"},
      {"items/page.cpp", "#include <curl/curl.h>", "a library the build does not link"},
      {"frontend/window.cpp", "#include <cairo.h>", "frontend may not use cairo"},
      {"frontend/memory_settings.cpp", "#include <malloc.h>", ""},
      {"platform/desktop/desktop_png_text.cpp", "#include <zlib.h>", ""},
      {"platform/scripted/scripted_photo_support.cpp", "#include <png.h>",
       "platform may not use libpng"},
  };
  for (const auto& c : cases) {
    auto problems = checkLayers({{c.path, c.text}});
    if (*c.problem == 0) {
      EXPECT_TRUE(problems.empty()) << c.path << ": " << c.text << "\n" << joined(problems);
    } else {
      ASSERT_EQ(problems.size(), 1u) << c.path << ": " << c.text << "\n" << joined(problems);
      EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
  }
}

// Every folder is a layer of its own: the shell above the units it holds, the units above
// what they share of it, each subfolder against the others of its folder.
TEST(LayerRules, ACircleBetweenAnyTwoFoldersIsCaught) {
  struct Case {
    std::vector<SourceFile> files;
    const char* cycle;  // empty: none
  } cases[] = {
      {{{"app/app_root.h", "#include \"items/item_selection.h\""},
        {"items/page_kit.h", "#include \"app/core/app_context.h\""}},
       "include cycle: app -> items -> app/core"},
      {{{"app/app_root.h", "#include \"export/save_picture.h\""},
        {"export/save_picture.cpp", "#include \"context/app_context.h\""},
        {"context/app_context.h", "#include \"doll/doll.h\""}},
       ""},
      {{{"app/keys/keyboard.cpp", "#include \"app/zoom/zoom.h\""},
        {"app/zoom/zoom.cpp", "#include \"app/keys/keyboard.h\""}},
       "include cycle: app/keys -> app/zoom -> app/keys"},
      {{{"platform/desktop/a.cpp", "#include \"platform/scripted/b.h\""},
        {"platform/scripted/b.cpp", "#include \"platform/desktop/a.h\""}},
       "include cycle: platform/desktop -> platform/scripted -> platform/desktop"},
  };
  for (const auto& c : cases) {
    const auto problems = checkLayers(c.files);
    if (*c.cycle == 0) {
      EXPECT_TRUE(problems.empty()) << joined(problems);
    } else {
      ASSERT_EQ(problems.size(), 1u) << joined(problems);
      EXPECT_EQ(problems[0], c.cycle);
    }
  }
}

}  // namespace

namespace {

// Our headers a header reaches, itself included, following includes inside src/.
std::set<std::string> reachedHeaders(const std::string& header) {
  const fs::path src = fs::path(DOLL_SOURCE_DIR) / "src";
  const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::set<std::string> seen;
  std::vector<std::string> todo{header};
  while (!todo.empty()) {
    const std::string h = todo.back();
    todo.pop_back();
    if (!seen.insert(h).second) continue;
    std::ifstream in(src / h);
    for (std::string line; std::getline(in, line);) {
      std::smatch m;
      if (std::regex_search(line, m, include)) todo.push_back(m[1]);
    }
  }
  return seen;
}

// The doll model is the doll's truth, not a part of the scene: nothing of the scene reaches
// its header but the colour transform a tint is.
TEST(LayerRules, TheDollModelReachesNoSceneHeader) {
  const auto reached = reachedHeaders("doll/doll_model.h");
  ASSERT_TRUE(reached.count("doll/doll_state.h")) << "the walk found the model's own includes";
  for (const std::string& h : reached)
    EXPECT_TRUE(topFolder(h) == "doll" || h == "engine/color_transform.h")
        << "doll/doll_model.h reaches " << h;
  EXPECT_TRUE(reachedHeaders("doll/doll.h").count("engine/node.h")) << "the view does";
}

}  // namespace
