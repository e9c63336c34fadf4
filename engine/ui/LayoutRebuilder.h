#pragma once
// The layout pass lives with the layout components.
#include "engine/ui/Layout.h"
