#include "low/low.h"
// Wrong: shared support that needs a higher layer.
#include "support/mid_fixture.h"
