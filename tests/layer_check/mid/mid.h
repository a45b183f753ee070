#pragma once
#include "low/low.h"
// Wrong: a folder of the same layer.
#include "side/side.h"
