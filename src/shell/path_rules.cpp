/*
 * Rewrites path texts by cutting, dropping and joining names. normalize does the central work:
 * join, resolve and below glue texts together with slashes and leave doubled slashes and dots to
 * it. dirname and basename cut the text as it stands, without normalizing, and extname builds on
 * basename.
 */
#include "shell/path_rules.h"

#include <vector>

namespace shell::path {
namespace {

std::string_view without_trailing_slashes(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return path;
}

// Removing one is enough after normalize, which leaves at most one trailing slash.
std::string without_trailing_slash(std::string text) {
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace

bool is_absolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

std::string normalize(std::string_view path) {
  if (path.empty()) return ".";
  const bool absolute = is_absolute(path);
  const bool trailing = path.back() == '/';
  // Used as a stack: "/a/./b/../c/" pushes a and b, pops b, pushes c and gives "/a/c/".
  std::vector<std::string_view> names;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path.remove_prefix(slash == std::string_view::npos ? path.size() : slash + 1);
    if (name.empty() || name == ".") continue;
    if (name != "..") names.push_back(name);
    else if (!names.empty() && names.back() != "..") names.pop_back();
    else if (!absolute) names.push_back(name);
  }
  std::string out = absolute ? "/" : "";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += '/';
    out += names[i];
  }
  if (out.empty()) out = ".";
  if (trailing && out.back() != '/') out += '/';
  return out;
}

std::string join(std::span<const std::string> parts) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!joined.empty()) joined += '/';
    joined += part;
  }
  return normalize(joined);
}

std::string resolve(std::span<const std::string> parts, std::string_view cwd) {
  std::string resolved;
  for (auto it = parts.rbegin(); it != parts.rend() && !is_absolute(resolved); ++it) {
    // An empty part would put a lone "/" in front and make a relative path look absolute.
    if (it->empty()) continue;
    resolved = resolved.empty() ? *it : *it + "/" + resolved;
  }
  if (!is_absolute(resolved)) resolved = std::string(cwd) + "/" + resolved;
  return without_trailing_slash(normalize(resolved));
}

std::string dirname(std::string_view path) {
  if (path.empty()) return ".";
  path = without_trailing_slashes(path);
  const auto slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  // "/a//b" is cut to "/a/" and then to "/a"; when nothing is left, the parent is the root.
  path = path.substr(0, slash);
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  return path.empty() ? "/" : std::string(path);
}

std::string basename(std::string_view path, std::optional<std::string_view> ext) {
  path = without_trailing_slashes(path);
  if (path == "/") return "";
  const auto slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // ext is a plain suffix: "html" turns "a.html" into "a.", while a name equal to ext stays whole.
  if (ext && !ext->empty() && name.size() > ext->size() && name.ends_with(*ext)) {
    name.remove_suffix(ext->size());
  }
  return std::string(name);
}

std::string extname(std::string_view path) {
  const std::string name = basename(path);
  const auto dot = name.rfind('.');
  // The last dot of ".." is at 1, not 0, so that name needs its own test.
  if (dot == std::string::npos || dot == 0 || name == "..") return "";
  return name.substr(dot);
}

std::optional<std::string> below(std::string_view base, std::string_view relative) {
  if (is_absolute(relative)) return std::nullopt;
  // Normalized alone first, since after joining a ".." would silently eat names of base:
  // "a/../../x" becomes "../x" and is refused. Leftover ".." names can only stand in front, so
  // testing the start suffices; "..x" passes.
  const std::string inner = normalize(relative);
  if (inner == ".." || inner.starts_with("../")) return std::nullopt;
  return without_trailing_slash(normalize(std::string(base) + "/" + inner));
}

}  // namespace shell::path
