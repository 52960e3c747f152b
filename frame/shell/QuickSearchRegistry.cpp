/*
 * Keeps the process's one search function in a function-local static, built empty on first use, so
 * the order of static initialisation cannot matter.
 */
#include "frame/shell/QuickSearchRegistry.h"

namespace {

QuickSearchRegistry::Search &current()
{
    static QuickSearchRegistry::Search search;
    return search;
}

} // namespace

void QuickSearchRegistry::set(Search search)
{
    current() = std::move(search);
}

const QuickSearchRegistry::Search &QuickSearchRegistry::search()
{
    return current();
}

bool QuickSearchRegistry::isSet()
{
    return bool(current());
}

void QuickSearchRegistry::clear()
{
    current() = {};
}
