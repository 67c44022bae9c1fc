#pragma once
// Read-only game data below the asset folder, looked up by folder the way
// templates and data files are organised (for example "GroupObstacles").
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Resources {
 public:
  explicit Resources(std::string root = "") : root_(std::move(root)) {}

  const std::string& root() const { return root_; }
  void SetRoot(std::string root) { root_ = std::move(root); }

  /// The full path of `relative` below the asset folder.
  std::string PathOf(const std::string& relative) const;
  /// The regular files directly in `folder`, as full paths sorted by name;
  /// empty when the folder does not exist.
  std::vector<std::string> ListFolder(const std::string& folder,
                                      const std::string& extension = "") const;
  /// Every entry directly in `folder` whose name ends in `extension`, whatever
  /// it is (a folder, a device or a broken link too), sorted by name: for
  /// data that must be all there, so a damaged entry is named, not skipped.
  std::vector<std::string> ListFolderEntries(const std::string& folder,
                                             const std::string& extension) const;
  /// The whole file as text, or nothing when it cannot be read.
  static std::optional<std::string> ReadText(const std::string& path);

 private:
  std::string root_;
};

}  // namespace engine
