#pragma once

#include "frame/storage/LocalStorageService.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <functional>

// What the shared controls look up in data a subsystem owns. A control takes
// its lookup as a parameter; when its caller gives none, it uses the one the
// owner set here from its register… function:
//
//     ControlLookups::setPractitioners([] { return serviceLocator().get<GetPractitionersUseCase>().call(); });
//
// A lookup nobody set raises, and the control shows that as its own error.
class ControlLookups
{
public:
    using Practitioners = std::function<QCoro::Task<QList<UserSummary>>()>;

    static void setPractitioners(Practitioners load);
    static Practitioners practitioners();

    // Forgets every lookup (tests that compose the application anew).
    static void clear();
};
