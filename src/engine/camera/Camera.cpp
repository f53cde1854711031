#include "engine/camera/Camera.h"
