#include "scenes/common/legal_documents_object.h"

#include "engine/game_object.h"
#include "engine/scene.h"
#include "scenes/services.h"
#include "screens/open_pdf.h"

namespace scenes {

OpenPDF* AddLegalDocuments(engine::Scene& scene, GameServices& services) {
  const platform::DeploymentSettings& settings = services.deployment();
  auto* legal = scene.CreateObject("LegalDocuments")->AddComponent<OpenPDF>();
  legal->ppUrl = settings.privacyPolicyUrl;
  legal->touUrl = settings.termsUrl;
  // Typeset from our own text at build time (cmake/LegalDocuments.cmake).
  legal->resourceFolder = NIMBORA_LEGAL_DIR;
  // The system's viewer reads the copy from the save folder unless the
  // deployment names a folder of its own.
  legal->targetFolder = settings.legalDocumentsFolder.empty() ? services.dataDir() + "/documents"
                                                              : settings.legalDocumentsFolder;
  return legal;
}

}  // namespace scenes
