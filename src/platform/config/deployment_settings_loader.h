#pragma once
// Reads the deployment settings file. The game refuses to start on a file it
// cannot fully read: every field must be there with the right type.
#include <string>

#include "platform/config/deployment_settings.h"

namespace platform {

/// Loads `path` into `out`. On failure returns false, leaves `out` as it was
/// and puts into `error` a message naming the file and, where there is one,
/// the field at fault. A relative caFile is taken relative to the file's folder.
bool LoadDeploymentSettings(const std::string& path, DeploymentSettings& out, std::string& error);

}  // namespace platform
