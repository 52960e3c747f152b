#pragma once

// How many times slower than usual every step runs here: VELMOR_TEST_WAIT_SCALE,
// set by the sanitizers' run (scripts/sanitize), 1 elsewhere. The tests' waits,
// their client's time-outs and the screenshots' scenes all grow by it.
#include <QtGlobal>

namespace testing {

inline int waitScale()
{
    static const int scale = qBound(1, qEnvironmentVariableIntValue("VELMOR_TEST_WAIT_SCALE"), 20);
    return scale;
}

} // namespace testing
