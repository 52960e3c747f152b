#pragma once

#include <algorithm>
#include <utility>

namespace creation {

// A record adopted after a time-out may be listed already: a list read since
// it was sent (the record left and opened again) holds it. It is listed once;
// true when it was added. `idOf` reads a record's identifier.
template<typename List, typename Record, typename IdOf>
bool listOnce(List &list, Record record, IdOf idOf)
{
    const auto id = idOf(record);
    if (std::any_of(list.cbegin(), list.cend(), [&](const auto &listed) { return idOf(listed) == id; }))
        return false;
    list.append(std::move(record));
    return true;
}

} // namespace creation
