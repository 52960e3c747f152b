#include "administration/AdministrationRegistration.h"

#include "administration/AdministrationPage.h"
#include "administration/users/GetPractitionersUseCase.h"
#include "frame/routing/RoutePageRegistry.h"
#include "frame/routing/RoutePages.h"
#include "frame/services/Registrations.h"
#include "frame/services/ServiceLocator.h"
#include "frame/storage/LocalStorageService.h"
#include "frame/ui/controls/ControlLookups.h"

void registerAdministrationServices(ServiceLocator &locator); // administration

namespace {

QString storedRole()
{
    try {
        return serviceLocator().get<LocalStorageService>().getString(QStringLiteral("role"));
    } catch (...) {
        return {};
    }
}

} // namespace

void registerAdministration()
{
    ServiceRegistry::add(registerAdministrationServices);
    ControlLookups::setPractitioners([] { return serviceLocator().get<GetPractitionersUseCase>().call(); });
    // The branch stays refused to the secretary, whatever the case or accents
    // of the stored role; the back-end refuses her the changes anyway.
    RoutePageRegistry::add(QStringLiteral("/administration"), [](const RouteState &state) -> QWidget * {
        if (isSecretaryRole(storedRole()))
            return routePages::notFoundPage(state);
        return new AdministrationPage;
    });
}
