/*
 * Keeps one replaceable practitioners loader for the whole process and falls back to one that
 * raises.
 */
#include "frame/ui/controls/ControlLookups.h"

#include "frame/core/AppError.h"

namespace {

ControlLookups::Practitioners &practitionersLookup()
{
    static ControlLookups::Practitioners load;
    return load;
}

QCoro::Task<QList<UserSummary>> noPractitioners()
{
    throw AppError(QStringLiteral("La liste des praticiens n'est pas disponible."));
    // Never reached, but it makes the function a coroutine, so the error reaches whoever awaits
    // the task, not the caller of the function.
    co_return QList<UserSummary>{};
}

} // namespace

void ControlLookups::setPractitioners(Practitioners load)
{
    practitionersLookup() = std::move(load);
}

ControlLookups::Practitioners ControlLookups::practitioners()
{
    if (practitionersLookup())
        return practitionersLookup();
    return noPractitioners;
}

void ControlLookups::clear()
{
    practitionersLookup() = {};
}
