#pragma once

// Every field codec: values, containers and references.
#include "engine/content/FieldCodecBase.h"
#include "engine/content/FieldCodecContainers.h"
#include "engine/content/FieldCodecRefs.h"
#include "engine/content/FieldCodecValues.h"
