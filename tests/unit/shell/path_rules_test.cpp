/*
 * Table tests for path functions that work on text alone, taking any base directory as an
 * argument. Together the tables fix how the functions differ on the same input: normalize and join
 * keep one trailing slash, resolve and below drop it, and dirname and basename look past it.
 */
#include "shell/path_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace shell::path;

struct TextCase {
  const char* in;
  const char* want;
};

TEST(PathRules, Normalize) {
  // A ".." removes the name before it. With none left, it is dropped at the root but kept in a
  // relative path: in "a/../../b" the first cancels "a" and the second stays, giving "../b".
  const TextCase cases[] = {
      {"", "."},
      {".", "."},
      {"./", "./"},
      {"/", "/"},
      {"//", "/"},
      {"/a//b/./c", "/a/b/c"},
      {"/a/b/../c", "/a/c"},
      {"/a/b/", "/a/b/"},
      {"a/b//", "a/b/"},
      {"/..", "/"},
      {"/../../a", "/a"},
      {"/a/../..", "/"},
      {"..", ".."},
      {"../a/../..", "../.."},
      {"a/..", "."},
      {"a/../", "./"},
      {"a/../../b", "../b"},
      {"...", "..."},
      {"a/.../b", "a/.../b"},
      {".hidden/./x", ".hidden/x"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(normalize(in), want) << '"' << in << '"';
}

TEST(PathRules, JoinSkipsEmptyParts) {
  // A later part that starts with a slash does not restart the path: "/a/" and "/b/" give "/a/b/".
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{}, "."},
      {{"", ""}, "."},
      {{"a", "", "b"}, "a/b"},
      {{"/a/", "/b/"}, "/a/b/"},
      {{"/a", "..", "..", "c"}, "/c"},
      {{"a", "../../b"}, "../b"},
      {{"", "/x"}, "/x"},
      {{"a", "b.c", "."}, "a/b.c"},
  };
  for (const auto& [parts, want] : cases) EXPECT_EQ(join(parts), want) << testing::PrintToString(parts);
}

TEST(PathRules, ResolveFromTheLastAbsolutePart) {
  // Here an absolute part does discard what came before: "/x", "y", "/z", "w/" gives "/z/w".
  // Without one, the parts are taken from /work/dir.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{}, "/work/dir"},
      {{""}, "/work/dir"},
      {{"a/b/"}, "/work/dir/a/b"},
      {{"../../../.."}, "/"},
      {{"/x", "y", "/z", "w/"}, "/z/w"},
      {{"/x/", "", "..", "y"}, "/y"},
      {{"/"}, "/"},
  };
  for (const auto& [parts, want] : cases) {
    EXPECT_EQ(resolve(parts, "/work/dir"), want) << testing::PrintToString(parts);
  }
}

TEST(PathRules, Dirname) {
  const TextCase cases[] = {
      {"", "."},        {"a", "."},        {"a/", "."},       {"/", "/"},        {"///", "/"},
      {"/a", "/"},      {"/a/", "/"},      {"/a/b", "/a"},    {"/a/b//", "/a"},  {"/a//b", "/a"},
      {"a/b.c", "a"},   {"../x", ".."},    {"//a", "/"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(dirname(in), want) << '"' << in << '"';
}

TEST(PathRules, BasenameWithAndWithoutExtension) {
  struct Case {
    const char* in;
    std::optional<std::string_view> ext;
    const char* want;
  };
  // The extension is matched as a plain suffix after trailing slashes are gone, so "dir/" with "r"
  // gives "di". It is left on when removing it would leave nothing, as with ".html".
  const Case cases[] = {
      {"", std::nullopt, ""},
      {"/", std::nullopt, ""},
      {"//", std::nullopt, ""},
      {"/a/b.html", std::nullopt, "b.html"},
      {"/a/b.html//", std::nullopt, "b.html"},
      {"/a/b.html", ".html", "b"},
      {"/a/b.html", "html", "b."},
      {"/a/b.html", ".htm", "b.html"},
      {"/a/b.html", "", "b.html"},
      {".html", ".html", ".html"},
      {"a.tar.gz", ".gz", "a.tar"},
      {"dir/", "r", "di"},
      {"..", std::nullopt, ".."},
  };
  for (const auto& [in, ext, want] : cases) EXPECT_EQ(basename(in, ext), want) << '"' << in << '"';
}

TEST(PathRules, Extname) {
  // A dot that starts the name does not begin an extension, so ".index" has none, while "..x" has
  // ".x" from its second dot.
  const TextCase cases[] = {
      {"index.html", ".html"}, {"index.", "."},     {"index", ""},        {".index", ""},
      {".index.md", ".md"},    {"a.tar.gz", ".gz"}, {"a.b/", ".b"},       {"/a.b/c", ""},
      {"..", ""},              {"..x", ".x"},       {"", ""},             {"/", ""},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(extname(in), want) << '"' << in << '"';
}

TEST(PathRules, IsAbsolute) {
  EXPECT_TRUE(is_absolute("/"));
  EXPECT_TRUE(is_absolute("//x"));
  EXPECT_FALSE(is_absolute(""));
  EXPECT_FALSE(is_absolute("./x"));
  EXPECT_FALSE(is_absolute(" /x"));
}

TEST(PathRules, BelowNeverLeavesTheBase) {
  // A path that climbs out is refused even if it comes back: "../dir/x" would end at /base/dir/x.
  // Names that merely begin with two dots are ordinary, and the base's trailing slash is not
  // doubled.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"", "/base/dir"},
      {".", "/base/dir"},
      {"a/b/", "/base/dir/a/b"},
      {"a/../b", "/base/dir/b"},
      {"a/..", "/base/dir"},
      {"a//./b", "/base/dir/a/b"},
      {"..", std::nullopt},
      {"../dir/x", std::nullopt},
      {"a/../../x", std::nullopt},
      {"/etc/passwd", std::nullopt},
      {"..hidden", "/base/dir/..hidden"},
  };
  for (const auto& [relative, want] : cases) EXPECT_EQ(below("/base/dir/", relative), want) << relative;
}

}  // namespace
