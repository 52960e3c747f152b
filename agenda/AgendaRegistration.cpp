/*
 * Plugs the agenda into the application by adding entries to shared registries. registerAgenda
 * passes registerAgendaServices on as a function instead of calling it, so registering creates no
 * service, page or appointment form. The page is built when its route's factory runs, and the two
 * actions run with the widget they are given as context.
 */
#include "agenda/AgendaRegistration.h"

#include "agenda/AppointmentUseCases.h"
#include "agenda/page/CalendarPage.h"
#include "agenda/quick/QuickAppointment.h"
#include "frame/routing/RoutePageRegistry.h"
#include "frame/services/Registrations.h"
#include "frame/services/ServiceLocator.h"
#include "frame/text/MessageCatalogue.h"
#include "patients/list/PatientRowActionRegistry.h"
#include "patients/record/RecordPanelRegistry.h"

void registerAgendaServices(ServiceLocator &locator)
{
    locator.registerLazySingleton<AppointmentRepository>(
        [] { return std::make_unique<AppointmentRepository>(std::make_unique<AppointmentRemoteDataSource>()); });
    // Looks the repository up when a use case is built, not while registering, so the use cases
    // share one repository and its data source. The lookup goes through the global
    // serviceLocator(), not the `locator` parameter.
    const auto repository = []() -> AppointmentRepository & { return serviceLocator().get<AppointmentRepository>(); };
    locator.registerLazySingleton<CreateAppointment>([repository] { return std::make_unique<CreateAppointment>(repository()); });
    locator.registerLazySingleton<UpdateAppointment>([repository] { return std::make_unique<UpdateAppointment>(repository()); });
    locator.registerLazySingleton<DeleteAppointment>([repository] { return std::make_unique<DeleteAppointment>(repository()); });
    locator.registerLazySingleton<GetAppointmentsInInterval>(
        [repository] { return std::make_unique<GetAppointmentsInInterval>(repository()); });
}

void registerAgenda()
{
    ServiceRegistry::add(registerAgendaServices);
    RoutePageRegistry::add(QStringLiteral("/appointment"), [](const RouteState &) { return new CalendarPage; });
    // First in the row menu, above "Archiver".
    PatientRowActionRegistry::add({QStringLiteral("takeAppointmentAction"), MessageCatalogue::takeAppointment(),
                                   [](QWidget *context, const PatientRow &row) {
                                       // The row carries enough to open the form: the id and both
                                       // names are passed on, last name before first name.
                                       openQuickAppointmentFromPatientRow(context, row.id, row.lastName, row.firstName);
                                   }});
    RecordActionRegistry::add(recordActions::appointment, [](QWidget *context) { takeAppointmentFromRecord(context); });
}
