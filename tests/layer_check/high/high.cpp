#include "high/high.h"
// Wrong: the game including a test's header.
#include "support/mid_fixture.h"
