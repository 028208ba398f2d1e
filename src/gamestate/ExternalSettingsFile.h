#pragma once
// The settings file of a service and server type; null when the service has
// none (its values are then whatever the other scripts define).
#include <string>

const char* ExternalSettingsFile(int serviceType, int serverType, const std::string& serverKind);
