/*
 * Registers the tracking use cases as lazy singletons built on one shared TrackingDataRepository.
 * The repository is looked up when a use case is built, not here, so it may be registered later,
 * but before the first use.
 */
#include "patients/tracking/TrackingRegistration.h"

#include "frame/services/ServiceLocator.h"
#include "patients/tracking/TrackingDataUseCases.h"

void registerTrackingServices(ServiceLocator &locator)
{
    // Looks in the global locator, not in the argument, so the repository must be registered
    // there. The explicit reference return type matters: a deduced one would try to copy the
    // repository, which its unique_ptr forbids.
    auto repository = [] () -> TrackingDataRepository & { return serviceLocator().get<TrackingDataRepository>(); };
    locator.registerLazySingleton<AutocompleteTrackingDataUseCase>(
        [repository] { return std::make_unique<AutocompleteTrackingDataUseCase>(repository()); });
    locator.registerLazySingleton<GetBiologicalTrackingDataUseCase>(
        [repository] { return std::make_unique<GetBiologicalTrackingDataUseCase>(repository()); });
    locator.registerLazySingleton<DeleteTrackingValueUseCase>(
        [repository] { return std::make_unique<DeleteTrackingValueUseCase>(repository()); });
    locator.registerLazySingleton<AddTrackingDataUseCase>(
        [repository] { return std::make_unique<AddTrackingDataUseCase>(repository()); });
    locator.registerLazySingleton<GetTrackingChartUseCase>(
        [repository] { return std::make_unique<GetTrackingChartUseCase>(repository()); });
    locator.registerLazySingleton<GetNewConsultationTrackingValuesUseCase>(
        [repository] { return std::make_unique<GetNewConsultationTrackingValuesUseCase>(repository()); });
}
