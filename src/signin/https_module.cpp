/*
 * Finds the HTTPS module from the executable's own location, loads it and hands out its maker
 * function. Each candidate that fails adds its reason to one text, which is returned when none is
 * left.
 */
#include "signin/https_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace signin {
namespace {

std::variant<MakeHttpsTransport, std::string> load() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "the HTTPS module cannot be found: " + ec.message();
  const std::filesystem::path dir = exe.parent_path();
  std::string reasons;
  for (const std::filesystem::path& candidate :
       {dir / kHttpsModuleFile, dir / ".." / "lib" / "tirsa-alerts" / kHttpsModuleFile}) {
    // RTLD_NOW makes an unresolved symbol fail here, where the next candidate can still be tried,
    // and not in the middle of a call.
    void* handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* why = ::dlerror();
      reasons += reasons.empty() ? "" : "; ";
      reasons += why != nullptr ? why : candidate.string();
      continue;
    }
    // On success the handle is deliberately not closed, since the maker's code lives in the
    // module.
    if (void* maker = ::dlsym(handle, kMakeHttpsTransportSymbol)) {
      return reinterpret_cast<MakeHttpsTransport>(maker);
    }
    ::dlclose(handle);
    reasons += reasons.empty() ? "" : "; ";
    reasons += candidate.string() + " has no " + kMakeHttpsTransportSymbol;
  }
  return "the HTTPS module cannot be loaded: " + reasons;
}

}  // namespace

const std::variant<MakeHttpsTransport, std::string>& https_module() {
  static const std::variant<MakeHttpsTransport, std::string> loaded = load();
  return loaded;
}

}  // namespace signin
