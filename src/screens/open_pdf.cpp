#include "screens/open_pdf.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "framework/toast/toast.h"

namespace fs = std::filesystem;

void OpenPDF::PrivacyPolicyBtn() {
  engine().app.OpenURL(ppUrl);
}

void OpenPDF::TermsOfUseBtn() {
  engine().app.OpenURL(touUrl);
}

std::string OpenPDF::TargetPath(const std::string& filename) const {
  return (fs::path(targetFolder) / (filename + ".pdf")).string();
}

std::optional<std::string> OpenPDF::Load(const std::string& filename) const {
  const std::string source = (fs::path(resourceFolder) / (filename + ".pdf")).string();
  std::optional<std::string> bytes = engine::Resources::ReadText(source);
  if (!bytes) {
    engine::Log::Error("cannot read the document {}", source);
    return std::nullopt;
  }
  engine::Log::Debug("Done, bytes downloaded, File size : {}", bytes->size());
  return bytes;
}

bool OpenPDF::Write(const std::string& filename, const std::string& bytes) const {
  const fs::path target = TargetPath(filename);
  const fs::path part = target.string() + ".part";
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      engine::Log::Error("cannot write {}", part.string());
      fs::remove(part, ec);
      return false;
    }
  }
  // The earlier copy is replaced in one step, never left half written.
  fs::rename(part, target, ec);
  if (ec) {
    engine::Log::Error("cannot replace {}: {}", target.string(), ec.message());
    fs::remove(part, ec);
    return false;
  }
  engine::Log::Debug("No Errors so far");
  return true;
}

void OpenPDF::Open(const std::string& filename) {
  std::error_code ec;
  const std::string path = fs::absolute(TargetPath(filename), ec).string();
  if (engine().app.OpenURL("file://" + path)) return;
  // Nothing here shows PDF files: the copy is there all the same, so the
  // player is told where to find it.
  if (Toast::instance) Toast::instance->ShowMessage(NoViewerText(path), kNoViewerSeconds);
}

std::string OpenPDF::NoViewerText(const std::string& path) {
  return "No program here opens PDF files. The document is saved as " + path;
}

void OpenPDF::OpenPDFFile(const std::string& filename) {
  std::optional<std::string> bytes = Load(filename);
  if (!bytes) return;
  Write(filename, *bytes);
  Open(filename);
}

void OpenPDF::Openpdffiles(const std::string& filename) {
  StartRoutine(CopyAndOpen(filename));
}

// Takes the name by value: the routine outlives the call that started it, and a reference could
// dangle after the wait.
engine::Routine OpenPDF::CopyAndOpen(std::string filename) {
  // A document that could not be read is not written over a good copy, nor
  // handed to the viewer empty.
  std::optional<std::string> bytes = Load(filename);
  if (!bytes) co_return;
  // A failed write is logged; an earlier copy, if any, is still opened.
  Write(filename, *bytes);
  co_await engine::Wait(kOpenDelay);
  Open(filename);
}
