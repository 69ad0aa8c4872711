// The embedded table against the build output and shell/, and the exact shell files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <vector>
#include <sstream>

#include <nlohmann/json.hpp>

#include "embedded_assets.h"
#include "server_fixture.h"

namespace vesk::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

std::string read_file(const fs::path &path) {
  // A path that cannot be opened gives an empty string, not an exception.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

const server::EmbeddedAsset &asset(std::string_view path) {
  const server::EmbeddedAsset *found = server::find_asset(path);
  if (!found)
    throw std::runtime_error("missing from the table: " + std::string(path));
  return *found;
}

// The service worker as embedded: the build's font files written into its pre-cache list.
std::string embedded_service_worker(const std::map<std::string, std::string> &build_files) {
  // The map iterates in path order, so the fonts come out sorted, and the compact dump gives a
  // list such as ["/a.woff2","/b.woff2"]. The embedded file must match the result byte for byte,
  // including that order.
  nlohmann::json fonts = nlohmann::json::array();
  for (const auto &[path, bytes] : build_files)
    if (path.ends_with(".woff2"))
      fonts.push_back(path);
  std::string source = read_file(fs::path(VESK_SOURCE_DIR) / "shell" / "sw.js");
  const std::string marker = "[/* bundled fonts */]";
  const size_t at = source.find(marker);
  if (at == std::string::npos)
    throw std::runtime_error("sw.js has no font list");
  return source.replace(at, marker.size(), fonts.dump());
}

TEST(EmbeddedTable, HoldsExactlyTheBuildOutputAndTheServedShellFiles) {
  std::map<std::string, std::string> expected;
  for (const auto &entry : fs::recursive_directory_iterator(VESK_FRONTEND_OUT))
    if (entry.is_regular_file())
      expected["/build/" + fs::relative(entry.path(), VESK_FRONTEND_OUT).generic_string()] =
          read_file(entry.path());
  const std::string service_worker = embedded_service_worker(expected);
  for (const char *shell_file :
       {"manifest.json", "favicon.ico", "img/favicon.png", "img/logo.png", "img/logo-trans.png"})
    expected[std::string("/") + shell_file] =
        read_file(fs::path(VESK_SOURCE_DIR) / "shell" / shell_file);
  expected["/sw.js"] = service_worker;

  // Every embedded path must be an expected one, so equal counts afterwards mean that no expected
  // file is missing. Collecting the paths in a set keeps a repeated entry from making up for an
  // absent one.
  std::set<std::string> embedded;
  for (const server::EmbeddedAsset &entry : server::embedded_assets()) {
    embedded.insert(std::string(entry.path));
    // The assertion comes first because operator[] would add an empty entry for an unknown path
    // and so raise the expected count.
    ASSERT_TRUE(expected.contains(std::string(entry.path))) << entry.path;
    EXPECT_EQ(entry.bytes, expected[std::string(entry.path)]) << entry.path;
  }
  EXPECT_EQ(embedded.size(), expected.size());
  // An empty font list on both sides would pass the comparison above, so one known font is looked
  // for. The opening quote ties the match to the start of a JSON string.
  EXPECT_NE(service_worker.find("\"/build/assets/inter-latin-wght-normal-"), std::string::npos)
      << "the interface font is not pre-cached";
}

TEST(EmbeddedTable, ContentTypeAndCacheRuleOfEveryEntry) {
  const std::map<std::string, std::string> types = {
      {".js", "application/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json; charset=utf-8"},
      {".ico", "image/x-icon"},
      {".png", "image/png"},
      {".woff2", "font/woff2"}};
  for (const server::EmbeddedAsset &entry : server::embedded_assets()) {
    const std::string path(entry.path);
    // at() throws for an extension missing from the map, so a new file type fails here until its
    // content type is listed.
    EXPECT_EQ(entry.content_type, types.at(fs::path(path).extension().string())) << path;
    // Names under /build/assets/ carry a hash, so their bytes may be cached for 31536000 seconds,
    // which is 365 days. Other paths keep their name when their content changes and must be
    // revalidated, among them the build manifest, although it also lies under /build/.
    const bool hashed = path.starts_with("/build/assets/");
    EXPECT_EQ(entry.cache_control, hashed ? "public, max-age=31536000, immutable" : "no-cache")
        << path;
  }
  EXPECT_EQ(asset("/build/manifest.json").cache_control, "no-cache");
}

class ServedAssets : public ServerTest {};

// The comparison is against the table, which the first test ties to the files on disk, so together
// they cover the way from file to response.
TEST_F(ServedAssets, EveryEntryIsServedWithItsHeadersAndBytes) {
  for (const server::EmbeddedAsset &entry : server::embedded_assets()) {
    HttpAnswer answer = get(std::string(entry.path));
    EXPECT_EQ(answer.status, 200) << entry.path;
    EXPECT_EQ(answer.header("content-type"), entry.content_type) << entry.path;
    EXPECT_EQ(answer.header("cache-control"), entry.cache_control) << entry.path;
    EXPECT_EQ(answer.body, entry.bytes) << entry.path;
  }
}

// Both paths answer with the start page. The icon's bytes are reached through
// server::window_icon_png() instead.
TEST_F(ServedAssets, WindowIconIsEmbeddedButNotServed) {
  EXPECT_EQ(get("/window-icon.png").body, server::start_page());
  EXPECT_EQ(get("/start-page.html").body, server::start_page());
}

// The path of the one hashed build file whose name starts with `stem`.
std::string hashed_build_file(std::string_view stem, std::string_view extension) {
  // The dash after the stem keeps app from matching a file such as apple-1234.css. Zero or several
  // matches both throw, since the caller needs one definite name.
  std::vector<std::string> found;
  for (const server::EmbeddedAsset &entry : server::embedded_assets())
    if (entry.path.starts_with("/build/assets/" + std::string(stem) + "-") &&
        entry.path.ends_with(extension))
      found.emplace_back(entry.path);
  if (found.size() != 1)
    throw std::runtime_error(std::to_string(found.size()) + " build files named " +
                             std::string(stem));
  return found.front();
}

// The build manifest names the two hashed files; the start page must name the same ones and
// preload the interface font.
TEST(ShellFiles, BuildManifestAndStartPageNameTheBundleFiles) {
  const ordered_json manifest = ordered_json::parse(asset("/build/manifest.json").bytes);
  const ordered_json &css = manifest.at("resources/css/app.css");
  const ordered_json &js = manifest.at("resources/js/main.jsx");
  EXPECT_EQ(css.at("name"), "app");
  EXPECT_EQ(css.at("src"), "resources/css/app.css");
  EXPECT_EQ(css.at("isEntry"), true);
  EXPECT_EQ(js.at("name"), "main");
  EXPECT_EQ(js.at("src"), "resources/js/main.jsx");
  EXPECT_EQ(js.at("isEntry"), true);
  EXPECT_EQ(js.at("dynamicImports"), ordered_json::array({"resources/js/main.jsx"}));
  EXPECT_EQ(js.at("css"), ordered_json::array({css.at("file")}));
  // Parsing and dumping again must reproduce the file, so it has two-space indentation and no
  // trailing newline. This works only because ordered_json keeps the keys in file order.
  EXPECT_EQ(manifest.dump(2), asset("/build/manifest.json").bytes);

  const std::string stylesheet = "/build/" + css.at("file").get<std::string>();
  const std::string script = "/build/" + js.at("file").get<std::string>();
  ASSERT_NE(server::find_asset(stylesheet), nullptr);
  ASSERT_NE(server::find_asset(script), nullptr);
  // The page is compared as a whole, so a change in whitespace fails too. Only the font,
  // stylesheet and script paths are computed, because their names carry hashes.
  EXPECT_EQ(server::start_page(),
            "<!DOCTYPE html>\n"
            "<html lang=\"en\">\n"
            "<head>\n"
            "    <meta charset=\"UTF-8\">\n"
            "    <meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">\n"
            "    <title>Vesk - ERP \u2014 Offline &amp; Cloud Retail ERP &amp; POS</title>\n"
            "    <link rel=\"icon\" type=\"image/png\" href=\"/img/favicon.png\">\n"
            "    <link rel=\"manifest\" href=\"/manifest.json\">\n"
            "    <meta name=\"theme-color\" content=\"#001720\">\n"
            "    <link rel=\"preload\" href=\"" +
                hashed_build_file("inter-latin-wght-normal", ".woff2") +
                "\" as=\"font\" type=\"font/woff2\" crossorigin>\n"
                "    <link rel=\"stylesheet\" href=\"" +
                stylesheet +
                "\">\n"
                "</head>\n"
                "<body class=\"bg-slate-50 text-slate-900 min-h-screen\">\n"
                "    <div id=\"root\"></div>\n"
                "    <script type=\"module\" src=\"" +
                script +
                "\"></script>\n"
                "</body>\n"
                "</html>\n");
}

TEST(ShellFiles, WebManifestIsExact) {
  auto shortcut = [](const char *name, const char *short_name, const char *description,
                     const char *url) {
    // The extra braces around the icon make an array holding one object; with one pair fewer it
    // would be a plain object.
    return ordered_json{{"name", name},
                        {"short_name", short_name},
                        {"description", description},
                        {"url", url},
                        {"icons", {{{"src", "/img/favicon.png"}, {"sizes", "192x192"}}}}};
  };
  auto icon = [](const char *src, const char *sizes) {
    return ordered_json{
        {"src", src}, {"sizes", sizes}, {"type", "image/png"}, {"purpose", "any maskable"}};
  };
  const ordered_json expected = {
      {"name", "Vesk Desktop Suite"},
      {"short_name", "Vesk"},
      {"description", "Offline-First Enterprise POS & Store Suite"},
      {"start_url", "/store/pos"},
      {"scope", "/"},
      {"display", "standalone"},
      {"orientation", "any"},
      {"background_color", "#001720"},
      {"theme_color", "#001720"},
      {"categories", {"business", "finance", "productivity"}},
      {"icons", {icon("/img/favicon.png", "192x192"), icon("/img/logo.png", "512x512")}},
      {"shortcuts",
       {shortcut("POS Counter", "POS", "Launch offline billing terminal", "/store/pos"),
        shortcut("Invoices", "Invoices", "View sales invoices and receipts", "/store/sales"),
        shortcut("Products", "Catalog", "Manage products and stock levels", "/store/products")}}};
  // Key order and layout count here, and unlike the build manifest this file ends with a newline.
  EXPECT_EQ(asset("/manifest.json").bytes, expected.dump(2) + "\n");
}

struct PngHeader {
  uint32_t width, height;
  int colour_type;
};

// Reads fixed offsets: the 8-byte signature, a 4-byte length, the type IHDR at 12, width at 16,
// height at 20 and colour type at 25, hence the minimum of 26 bytes. For example, the bytes 00 00
// 02 0F give 2 * 256 + 15 = 527. Data that fails the check yields colour type -1, which the test's
// expected value never matches.
PngHeader png_header(std::string_view png) {
  auto be32 = [&](size_t at) {
    // char may be signed, so each byte goes through uint8_t first; otherwise the 0x9E in a height
    // of 158 would be sign-extended and set the upper bits.
    return uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
           uint32_t(uint8_t(png[at + 2])) << 8 | uint8_t(png[at + 3]);
  };
  if (png.size() < 26 || png.substr(0, 8) != "\x89PNG\r\n\x1a\n" || png.substr(12, 4) != "IHDR")
    return {0, 0, -1};
  return {be32(16), be32(20), uint8_t(png[25])};
}

TEST(ShellFiles, ImagesHaveTheirSizesAndAlpha) {
  struct Case {
    std::string_view png;
    uint32_t width, height;
  };
  const Case cases[] = {{asset("/img/logo.png").bytes, 527, 158},
                        {asset("/img/logo-trans.png").bytes, 527, 158},
                        {asset("/img/favicon.png").bytes, 256, 256},
                        {server::window_icon_png(), 256, 256}};
  for (const Case &c : cases) {
    PngHeader header = png_header(c.png);
    EXPECT_EQ(header.width, c.width);
    EXPECT_EQ(header.height, c.height);
    EXPECT_EQ(header.colour_type, 6); // RGBA
  }
}

TEST(ShellFiles, FaviconHoldsThree32BitImages) {
  std::string_view ico = asset("/favicon.ico").bytes;
  auto le16 = [&](size_t at) { return uint8_t(ico[at]) | uint8_t(ico[at + 1]) << 8; };
  // The directory is a 6-byte header followed by one 16-byte entry per image, so three images need
  // 54 bytes. Checking this first keeps the reads below in range.
  ASSERT_GE(ico.size(), 6u + 3 * 16);
  EXPECT_EQ(le16(2), 1); // icon
  ASSERT_EQ(le16(4), 3);
  const int sizes[] = {16, 32, 48};
  for (int i = 0; i < 3; ++i) {
    // For the third image this is 6 + 32 = 38: width at 38, height at 39 and the bits per pixel,
    // low byte first, at 44.
    const size_t entry = 6 + 16 * i;
    EXPECT_EQ(uint8_t(ico[entry]), sizes[i]);
    EXPECT_EQ(uint8_t(ico[entry + 1]), sizes[i]);
    EXPECT_EQ(le16(entry + 6), 32);
  }
}

} // namespace
} // namespace vesk::test
