// Capabilities: which windows and page addresses may use which permissions.
#pragma once

#include <string>
#include <vector>

namespace acl {

struct Capability {
  std::string identifier;
  std::vector<std::string> window_labels;   // glob patterns
  std::vector<std::string> webview_labels;  // glob patterns
  bool local = false;                       // the application's own pages
  std::vector<std::string> remote_urls;     // URL pattern constructor strings
  std::vector<std::string> permissions;     // references; bare identifiers name own permissions
};

// `shell-capability`, the program's only capability: windows "main",
// "tirsa-vorla-*" and "private-*", local pages and the platform's three remote
// address patterns, granting `core:default` and every own command's allow
// permission.
Capability shell_capability();

}  // namespace acl
