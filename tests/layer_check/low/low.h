#pragma once
// Wrong: a lower layer reaching up.
#include "high/high.h"
