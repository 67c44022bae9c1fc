#pragma once
// What the game asks of the application around it: quitting, opening a web
// page, where its data lives and the frame rate it aims at.
#include <functional>
#include <string>

namespace engine {

class Application {
 public:
  /// Opens `url` outside the game. Returns whether something was launched.
  using UrlOpener = std::function<bool(const std::string& url)>;

  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  /// Replaces how URLs are opened (the window build uses the system browser;
  /// tests record the calls).
  void SetUrlOpener(UrlOpener opener) { opener_ = std::move(opener); }
  /// Opens `url`; false (and logged) when nothing could be launched for it,
  /// so a caller can tell the player where else to look.
  bool OpenURL(const std::string& url);

  /// Folder for save data (settings and credentials).
  const std::string& persistentDataPath() const { return dataPath_; }
  void SetPersistentDataPath(std::string path) { dataPath_ = std::move(path); }

  /// Whether the game runs without a window (headless tests, the bot).
  bool headless() const { return headless_; }
  void SetHeadless(bool headless) { headless_ = headless; }

 private:
  bool quitRequested_ = false;
  UrlOpener opener_;
  std::string dataPath_;
  bool headless_ = true;
};

}  // namespace engine
