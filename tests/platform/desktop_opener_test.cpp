// Whether the desktop has a program for a file type, read from its own lists
// in folders this test makes.
#include "platform/opener/desktop_opener.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/test_support.h"

namespace {

using testing_support::TempDir;
using testing_support::WriteBytes;

TEST(DesktopOpener, AProgramForPdfIsFoundOnlyWhereTheDesktopNamesOne) {
  TempDir dir("desktop-opener");
  const std::string config = dir.File("config"), data = dir.File("data");
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("XDG_CONFIG_DIRS", config.c_str(), 1);
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  setenv("XDG_DATA_DIRS", data.c_str(), 1);
  std::filesystem::create_directories(data + "/applications");
  std::filesystem::create_directories(config);
  const struct {
    const char* what;
    const char* file;  // relative to the data folder, or "config:" for mimeapps.list
    const char* text;
    bool found;
  } cases[] = {
      {"nothing installed", nullptr, nullptr, false},
      {"a viewer for images only", "applications/mimeinfo.cache",
       "[MIME Cache]\nimage/png=viewer.desktop;\n", false},
      {"an association the user removed", "applications/mimeapps.list",
       "[Removed Associations]\napplication/pdf=reader.desktop;\n", false},
      {"an installed PDF reader", "applications/mimeinfo.cache",
       "[MIME Cache]\napplication/pdf=reader.desktop;\n", true},
  };
  for (const auto& c : cases) {
    if (c.file) WriteBytes(data + "/" + c.file, c.text);
    EXPECT_EQ(platform::DesktopHasOpenerFor("application/pdf"), c.found) << c.what;
  }
  // The user's own default counts as well.
  std::filesystem::remove(data + "/applications/mimeinfo.cache");
  WriteBytes(config + "/mimeapps.list", "[Default Applications]\napplication/pdf=mine.desktop\n");
  EXPECT_TRUE(platform::DesktopHasOpenerFor("application/pdf"));
}

}  // namespace
