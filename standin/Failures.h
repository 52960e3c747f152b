#pragma once

#include "standin/StandinServer.h"

namespace standin {

// A success that did nothing: the route's work is not done and the reply
// carries this "data" (false, or 0 where a new identifier is expected), as a
// back-end answers a write that changed nothing.
inline Failure doneNothing(OrderedJson data, int times = -1)
{
    Failure failure;
    failure.body = ok(std::move(data)).body;
    failure.times = times;
    return failure;
}

} // namespace standin
