#include "administration/AdministrationRegistration.h"

#include "administration/users/GetPractitionersUseCase.h"
#include "frame/services/Registrations.h"
#include "frame/services/ServiceLocator.h"
#include "frame/ui/controls/ControlLookups.h"

void registerAdministrationServices(ServiceLocator &locator); // administration

void registerAdministration()
{
    ServiceRegistry::add(registerAdministrationServices);
    ControlLookups::setPractitioners([] { return serviceLocator().get<GetPractitionersUseCase>().call(); });
}
