// Path texts on POSIX rules, as text in and text out: no file is looked at and
// no symbolic link followed. "/" is the only separator; a path is absolute when it
// begins with "/".
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace shell::path {

bool is_absolute(std::string_view path);

// Repeated slashes become one, "." names are dropped and ".." removes the name
// before it; ".." above "/" stays at "/", ".." at the start of a relative path is
// kept. One trailing slash is kept. "" gives ".".
std::string normalize(std::string_view path);

// The non-empty parts joined with "/", then normalized; no non-empty part gives ".".
std::string join(std::span<const std::string> parts);

// The parts from the last absolute one on (from cwd when none is absolute),
// normalized, without a trailing slash.
std::string resolve(std::span<const std::string> parts, std::string_view cwd);

// The path without its last name and the slashes around it: "/a/b/" gives "/a",
// "a" gives ".", "/a" and "/" give "/", "" gives ".".
std::string dirname(std::string_view path);

// The last name, trailing slashes ignored ("" for "/" and ""), without ext when it
// ends with ext and is longer than it.
std::string basename(std::string_view path, std::optional<std::string_view> ext = std::nullopt);

// The last name's extension from its last "." on: ".html", "." for "index.";
// "" when the name has no "." after its first character.
std::string extname(std::string_view path);

// base with relative below it, normalized without a trailing slash; nullopt when
// relative is absolute or its ".." names would leave base.
std::optional<std::string> below(std::string_view base, std::string_view relative);

}  // namespace shell::path
