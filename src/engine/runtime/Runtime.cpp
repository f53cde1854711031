// The runtime modules are header-only; this unit gives the library a body.
#include "engine/runtime/SceneRequests.h"
#include "engine/runtime/ScreenInfo.h"
