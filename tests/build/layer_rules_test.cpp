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

std::string topFolder(const std::string& path) { return path.substr(0, path.find('/')); }

std::string folderOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

const std::set<std::string> kApplication = {"app", "items", "color", "zelwick", "saving"};

// The services the application may call are the headers at the top of platform/; its
// folders hold their implementations: desktop/ for the desktop, scripted/ for scripts.
bool isPlatformInterface(const std::string& header) {
  return folderOf(header) == "platform" && header.size() > 2 &&
         header.compare(header.size() - 2, 2, ".h") == 0;
}

// Third-party libraries by the headers they bring.
std::string thirdParty(const std::string& header) {
  static const std::pair<const char*, const char*> libs[] = {{"SDL", "SDL"},
                                                             {"cairo", "cairo"},
                                                             {"librsvg/", "librsvg"},
                                                             {"pugixml", "pugixml"},
                                                             {"png.h", "libpng"},
                                                             {"zlib.h", "zlib"},
                                                             {"pngconf.h", "libpng"},
                                                             {"glib", "GLib"},
                                                             {"gio/", "GLib"},
                                                             {"pango/", "pango"},
                                                             {"gtest/", "GoogleTest"},
                                                             {"gmock/", "GoogleTest"},
                                                             {"benchmark/", "Google Benchmark"}};
  for (auto [prefix, lib] : libs)
    if (header.rfind(prefix, 0) == 0) return lib;
  return {};
}

std::set<std::string> allowedLibraries(const std::string& path) {
  const std::string top = topFolder(path);
  if (top == "art") return {"pugixml", "librsvg", "cairo", "pango"};
  // Pictures are parsed and drawn by the art; the render layer composites what they give.
  if (top == "render") return {"cairo", "libpng"};
  if (top == "platform") {
    if (folderOf(path) == "platform/desktop") return {"GLib", "SDL", "libpng", "zlib"};
    return {};
  }
  if (top == "frontend" || top == "main.cpp") return {"SDL", "cairo", "librsvg", "libpng", "GLib"};
  // The doll code's checksum: a computation, no drawing and no desktop.
  if (kApplication.count(top)) return {"zlib"};
  return {};
}

// Whether a file in `path` may include our own header `header`.
bool mayInclude(const std::string& path, const std::string& header) {
  const std::string from = topFolder(path), to = topFolder(header);
  if (from == "frontend" || from == "main.cpp") return true;
  if (to == "engine") return true;
  if (from == to) return true;
  if (from == "art") return false;
  if (from == "render") return to == "art";
  if (from == "platform" || from == "engine" || from == "doll") return false;
  if (kApplication.count(from))
    return to == "doll" || kApplication.count(to) || isPlatformInterface(header);
  return false;
}

// Cycles between the application's folders (each unit is a folder of its own).
std::vector<std::string> cycles(const std::map<std::string, std::set<std::string>>& edges) {
  std::vector<std::string> found;
  std::map<std::string, int> state;  // 0 new, 1 on the path, 2 done
  std::vector<std::string> pathStack;
  std::function<void(const std::string&)> visit = [&](const std::string& n) {
    state[n] = 1;
    pathStack.push_back(n);
    auto it = edges.find(n);
    if (it != edges.end())
      for (const auto& m : it->second) {
        if (state[m] == 1) {
          std::string c;
          for (auto p = std::find(pathStack.begin(), pathStack.end(), m); p != pathStack.end(); ++p)
            c += *p + " -> ";
          found.push_back("include cycle: " + c + m);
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

std::vector<std::string> checkLayers(const std::vector<SourceFile>& files) {
  std::vector<std::string> problems;
  std::map<std::string, std::set<std::string>> edges;
  const std::regex include(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
  for (const auto& f : files) {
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
        std::string lib = thirdParty(header);
        if (!lib.empty() && !allowedLibraries(f.path).count(lib))
          problems.push_back(where + topFolder(f.path) + " may not use " + lib + " (<" + header +
                             ">)");
        else if (lib.empty() && topFolder(f.path) == "engine" &&
                 header.find('.') != std::string::npos)
          problems.push_back(where + "engine uses the standard library only (<" + header + ">)");
        continue;
      }
      if (header.find('/') == std::string::npos) continue;  // a header beside the file
      if (!mayInclude(f.path, header))
        problems.push_back(where + topFolder(f.path) + " may not include \"" + header + "\"");
      const std::string from = folderOf(f.path), to = folderOf(header);
      if (kApplication.count(topFolder(from)) && kApplication.count(topFolder(to)) && from != to)
        edges[from].insert(to);
    }
  }
  for (auto& c : cycles(edges)) problems.push_back(c);
  return problems;
}

// Every node name under the app's root in the art: ids between `<g id="AppRoot"` and its end.
std::set<std::string> appNodeNames(const std::string& svg) {
  std::set<std::string> names;
  const auto start = svg.find("<g id=\"AppRoot\"");
  if (start == std::string::npos) return names;
  const std::regex tag(R"re(<(/?)g\b([^>]*?)(/?)>|\bid="([^"]+)")re");
  int depth = 0;
  for (std::sregex_iterator it(svg.begin() + static_cast<std::ptrdiff_t>(start), svg.end(), tag),
       end;
       it != end; ++it) {
    const std::smatch& m = *it;
    if (m[4].matched) {
      names.insert(m[4]);
      continue;
    }
    const std::string attrs = m[2];
    std::smatch id;
    if (std::regex_search(attrs, id, std::regex(R"re(\bid="([^"]+)")re"))) names.insert(id[1]);
    if (m[1].length())
      --depth;
    else if (!m[3].length())
      ++depth;
    if (depth == 0) break;
  }
  return names;
}

// The platform serves the app through its interfaces and knows none of its nodes: a quoted
// name of one in a platform file is a lookup the app should have passed in.
std::vector<std::string> checkPlatformNamesNoAppNode(const std::vector<SourceFile>& files,
                                                     const std::set<std::string>& appNodes) {
  std::vector<std::string> problems;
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
    files.push_back({fs::relative(e.path(), src).generic_string(), text.str()});
  }
  ASSERT_GT(files.size(), 50u);
  auto problems = checkLayers(files);
  EXPECT_TRUE(problems.empty()) << joined(problems);

  std::ifstream art(fs::path(DOLL_ART_DIR) / "dollmaker.svg");
  std::stringstream svg;
  svg << art.rdbuf();
  const std::set<std::string> appNodes = appNodeNames(svg.str());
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
  auto problems = checkLayers({
      {"items/face_page.cpp", "#include \"app/core/app_context.h\""},
      {"app/core/app_context.h", "#include \"color/panel.h\""},
      {"color/panel.h", "#include \"items/face_page.h\""},
      {"app/app_root.h", "#include \"items/face_page.h\""},  // down only: fine
  });
  ASSERT_EQ(problems.size(), 1u) << joined(problems);
  EXPECT_NE(problems[0].find("include cycle"), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("app/core"), std::string::npos) << problems[0];
}

}  // namespace
