// The named directories of a home made for the test: GLib reads the variables
// once, so every test of this program shares the same home.
#include "shell/base_directories.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Prepares the home and the environment once for the whole suite, before the first lookup. Tests
// that change a variable afterwards do so only for names that are looked up afresh.
class BaseDirectories : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test programs that run at the same time out of each other's directory.
    home_ = new std::string(fs::temp_directory_path() / ("base-dirs-" + std::to_string(::getpid())));
    fs::create_directories(*home_ + "/conf");
    // GLib looks for this file in the configuration directory, here the one set below. It names
    // just two directories, one relative to the home and one absolute, so the tests can also see
    // what happens to names without an entry. The stream closes with the statement, before
    // anything reads the file.
    std::ofstream(*home_ + "/conf/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n"
                                                      "XDG_DOWNLOAD_DIR=\"/srv/incoming\"\n";
    ::setenv("HOME", home_->c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (*home_ + "/conf").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (*home_ + "/share/").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (*home_ + "/cache").c_str(), 1);
    ::setenv("TMPDIR", "/var/tmp/", 1);
    ::unsetenv("XDG_BIN_HOME");
  }
  static void TearDownTestSuite() {
    fs::remove_all(*home_);
    delete home_;
  }

  // Gives the location or the error text as one string, so that both can be compared in tables.
  // The default identifier is the last path part expected for the app names.
  static std::string located(std::string_view name, std::string_view identifier = "org.example.app") {
    auto found = shell::base_directory(name, identifier);
    if (auto* error = std::get_if<shell::DirectoryError>(&found)) return "error: " + error->text;
    return std::get<std::string>(found);
  }

  static std::string* home_;
};

std::string* BaseDirectories::home_ = nullptr;

TEST_F(BaseDirectories, NamesGiveTheirLocations) {
  const std::string& h = *home_;
  // The data and temp variables were set with a trailing slash, which is gone from the results:
  // "/var/tmp/" gives "/var/tmp". Desktop has no entry in the file and falls back to a directory
  // in the home, and executable does the same because XDG_BIN_HOME is unset. The app names add the
  // identifier to their base, and appLog adds "logs" after it.
  const std::pair<const char*, std::string> cases[] = {
      {"home", h},
      {"config", h + "/conf"},
      {"data", h + "/share"},
      {"localData", h + "/share"},
      {"cache", h + "/cache"},
      {"temp", "/var/tmp"},
      {"documents", h + "/Papers"},
      {"downloads", "/srv/incoming"},
      {"desktop", h + "/Desktop"},
      {"fonts", h + "/share/fonts"},
      {"executable", h + "/.local/bin"},
      {"appConfig", h + "/conf/org.example.app"},
      {"appData", h + "/share/org.example.app"},
      {"appLocalData", h + "/share/org.example.app"},
      {"appCache", h + "/cache/org.example.app"},
      {"appLog", h + "/share/org.example.app/logs"},
  };
  for (const auto& [name, want] : cases) EXPECT_EQ(located(name), want) << name;
}

TEST_F(BaseDirectories, NamesWithoutALocationAreErrors) {
  // None of these five has an entry in the prepared file, and unlike desktop they have no
  // fallback.
  for (const char* name : {"music", "pictures", "videos", "public", "templates"}) {
    EXPECT_EQ(located(name), "error: the " + std::string(name) + " directory has no location on this system");
  }
  ::unsetenv("XDG_RUNTIME_DIR");
  // An unset variable and a relative path are both treated as no location, without a substitute.
  // An absolute path is taken and loses its trailing slash. The answer changes within one process,
  // so this variable is read at each lookup.
  EXPECT_EQ(located("runtime"), "error: the runtime directory has no location on this system");
  ::setenv("XDG_RUNTIME_DIR", "relative/run", 1);
  EXPECT_EQ(located("runtime"), "error: the runtime directory has no location on this system");
  ::setenv("XDG_RUNTIME_DIR", "/run/user/7/", 1);
  EXPECT_EQ(located("runtime"), "/run/user/7");
}

TEST_F(BaseDirectories, UnknownNamesAndBadIdentifiers) {
  // Names are matched with their case, so "Home" is not "home".
  EXPECT_EQ(located("Home"), "error: unknown directory `Home`");
  EXPECT_EQ(located(""), "error: unknown directory ``");
  // The identifier becomes a single path part. ".." would lead to the parent directory and "a/b"
  // would name two levels, so both are refused, as is an empty one.
  for (const char* identifier : {"", "..", "a/b"}) {
    EXPECT_EQ(located("appData", identifier), "error: the application's identifier is not a directory name")
        << identifier;
  }
  // The plain data directory does not use the identifier, so a bad one causes no error here.
  EXPECT_EQ(located("data", ""), *home_ + "/share");
}

TEST_F(BaseDirectories, ExecutableFollowsXdgBinHome) {
  ::setenv("XDG_BIN_HOME", "/opt/bin", 1);
  // The variable replaces the fallback in the home as a whole. It is removed afterwards because
  // the table of locations expects that fallback, and the tests share one environment.
  EXPECT_EQ(located("executable"), "/opt/bin");
  ::unsetenv("XDG_BIN_HOME");
}

}  // namespace
