/*
 * Registers how the agenda's repository and its four use cases are built, without building them.
 * The first request for a use case also pulls in the repository, which creates and owns its remote
 * data source.
 */
#include "agenda/AgendaRegistrations.h"

#include "agenda/AppointmentUseCases.h"
#include "frame/services/ServiceLocator.h"

void registerAgendaServices(ServiceLocator &locator)
{
    // Both objects are made inside the factory, so no API client is set up until the repository is
    // first asked for.
    locator.registerLazySingleton<AppointmentRepository>(
        [] { return std::make_unique<AppointmentRepository>(std::make_unique<AppointmentRemoteDataSource>()); });
    const auto repository = []() -> AppointmentRepository & { return serviceLocator().get<AppointmentRepository>(); };
    locator.registerLazySingleton<CreateAppointment>([repository] { return std::make_unique<CreateAppointment>(repository()); });
    locator.registerLazySingleton<UpdateAppointment>([repository] { return std::make_unique<UpdateAppointment>(repository()); });
    locator.registerLazySingleton<DeleteAppointment>([repository] { return std::make_unique<DeleteAppointment>(repository()); });
    locator.registerLazySingleton<GetAppointmentsInInterval>(
        [repository] { return std::make_unique<GetAppointmentsInInterval>(repository()); });
}
