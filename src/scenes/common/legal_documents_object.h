#pragma once
// The privacy policy and terms behaviour, with the pages and folders of the
// deployment settings.
namespace engine {
class Scene;
}
class OpenPDF;

namespace scenes {

class GameServices;

OpenPDF* AddLegalDocuments(engine::Scene& scene, GameServices& services);

}  // namespace scenes
