#pragma once

#include "PluginProfile.h"

class Velmo;

// Builds one Velmo under a process-wide lock; the caller owns the result. Called by the
// framework's AAX creation procedure on the host thread that inserts the effect.
Velmo* CreatePluginInstance(const iplug::CreationArgs& args);
