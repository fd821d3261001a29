/*
 * Creates the sign-in directory and, as a separate step, opens it with a check of its owner;
 * creation accepts a directory that is already there, whoever owns it.
 */
#include "signin/owned_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace signin {

std::variant<std::monostate, std::string> create_signin_dir(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return ec.message();
  return std::monostate{};
}

std::variant<UniqueFd, std::string> open_owned_dir(const std::filesystem::path& dir) {
  UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.valid()) {
    if (errno == ELOOP) return std::string("sign-in directory is a symbolic link");
    return std::string(std::strerror(errno));
  }
  struct stat st {};
  // Asks the descriptor and not the path, so the owner checked is that of the directory actually
  // opened, even if the path is replaced meanwhile.
  if (::fstat(fd.get(), &st) != 0) return std::string(std::strerror(errno));
  if (st.st_uid != ::geteuid()) return std::string("sign-in directory is owned by another user");
  return fd;
}

}  // namespace signin
