#include "tests/fuzz/FuzzTarget.h"

namespace fuzz {

QList<Target> &targets()
{
    static QList<Target> all;
    return all;
}

} // namespace fuzz
