#pragma once
// The privacy policy and the terms of use: as pages on the maker's web site,
// or as PDFs carried in the game's resources, copied out to a folder the
// system's viewer can read (replacing any earlier copy) and opened there.
#include <optional>
#include <string>

#include "engine/behaviour.h"
#include "engine/routine.h"

class OpenPDF : public engine::Behaviour {
 public:
  /// The copy is opened this long after it was written.
  static constexpr float kOpenDelay = 3.0f;
  /// How long the player is shown where the copy is, when nothing opens it.
  static constexpr float kNoViewerSeconds = 8.0f;
  /// What the player is told when no program opens the copy at `path`.
  static std::string NoViewerText(const std::string& path);

  // Set by the scene.
  std::string ppUrl;
  std::string touUrl;
  /// Folder holding the PDF resources, each "<name>.pdf".
  std::string resourceFolder;
  /// Folder the copies are written to.
  std::string targetFolder;

  void PrivacyPolicyBtn();
  void TermsOfUseBtn();
  /// Copies the resource `filename` + ".pdf" out and opens the copy at once.
  void OpenPDFFile(const std::string& filename);
  /// The same as a routine: the copy is opened kOpenDelay seconds later.
  void Openpdffiles(const std::string& filename);

  /// Where the copy of `filename` goes.
  std::string TargetPath(const std::string& filename) const;

 private:
  engine::Routine CopyAndOpen(std::string filename);
  /// The resource's bytes, or nothing (logged) when it cannot be read.
  std::optional<std::string> Load(const std::string& filename) const;
  /// Replaces the copy in one step; false (logged) when it could not.
  bool Write(const std::string& filename, const std::string& bytes) const;
  void Open(const std::string& filename);
};
