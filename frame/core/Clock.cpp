/*
 * Keeps one replaceable clock for the whole process, with the system clock as fallback.
 */
#include "frame/core/Clock.h"

namespace {

std::unique_ptr<Clock> &installed()
{
    static std::unique_ptr<Clock> clock;
    return clock;
}

} // namespace

const Clock &appClock()
{
    static const SystemClock system;
    const std::unique_ptr<Clock> &clock = installed();
    return clock ? *clock : static_cast<const Clock &>(system);
}

void installClock(std::unique_ptr<Clock> clock)
{
    // An installed clock that gets replaced is destroyed here, so no reference to it from
    // appClock() may be kept.
    installed() = std::move(clock);
}
