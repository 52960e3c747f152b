/*
 * Holds one process-wide list of row menu entries, created on first use, which callers fill, read
 * by reference and empty.
 */
#include "patients/list/PatientRowActionRegistry.h"

namespace {

QList<PatientRowAction> &entries()
{
    static QList<PatientRowAction> list;
    return list;
}

} // namespace

void PatientRowActionRegistry::add(PatientRowAction action)
{
    entries().append(std::move(action));
}

const QList<PatientRowAction> &PatientRowActionRegistry::actions()
{
    return entries();
}

void PatientRowActionRegistry::clear()
{
    entries().clear();
}
