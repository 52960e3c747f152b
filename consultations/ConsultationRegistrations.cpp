/*
 * Tells the service locator how to build the consultation repositories and use cases, without
 * building them yet. A repository's factory makes its data source, prepares the source's client
 * and hands over ownership. A use case's factory asks the locator for its repository, so the first
 * request for a use case also brings that repository into being.
 */
#include "consultations/ConsultationUseCases.h"
#include "frame/services/ServiceLocator.h"

namespace {

// The client is set up here, before the source is handed on, because the repositories only forward
// calls and do not initialise it themselves.
template<typename Source>
std::unique_ptr<Source> madeSource()
{
    auto source = std::make_unique<Source>();
    source->initApiClient();
    return source;
}

// The factory captures nothing and looks the repository up through the global serviceLocator()
// when it runs, not through `locator`. The repository therefore has to be registered there by the
// time the use case is first requested, but not before this call.
template<typename UseCase, typename Repository>
void registerUseCase(ServiceLocator &locator)
{
    locator.registerLazySingleton<UseCase>(
        [] { return std::make_unique<UseCase>(serviceLocator().get<Repository>()); });
}

} // namespace

// Repositories and use cases of the consultations; each is a lazy singleton.
// The medication prescription repository is the patient record's.
void registerConsultationServices(ServiceLocator &locator)
{
    locator.registerLazySingleton<ConsultationRepository>(
        [] { return std::make_unique<ConsultationRepository>(madeSource<ConsultationRemoteDataSource>()); });
    locator.registerLazySingleton<DentalCareRepository>(
        [] { return std::make_unique<DentalCareRepository>(madeSource<DentalCareRemoteDataSource>()); });
    locator.registerLazySingleton<ExternalDocumentRepository>([] {
        return std::make_unique<ExternalDocumentRepository>(madeSource<ExternalDocumentRemoteDataSource>());
    });
    // The three text prescription repositories are separate classes over one template, so each is
    // registered and looked up under its own type.
    locator.registerLazySingleton<BiologicalPrescriptionRepository>([] {
        return std::make_unique<BiologicalPrescriptionRepository>(madeSource<BiologicalPrescriptionRemoteDataSource>());
    });
    locator.registerLazySingleton<ImagingPrescriptionRepository>([] {
        return std::make_unique<ImagingPrescriptionRepository>(madeSource<ImagingPrescriptionRemoteDataSource>());
    });
    locator.registerLazySingleton<ParamedicalPrescriptionRepository>([] {
        return std::make_unique<ParamedicalPrescriptionRepository>(
            madeSource<ParamedicalPrescriptionRemoteDataSource>());
    });

    // These four use cases name the same repository type, so they share one instance and its one
    // data source.
    registerUseCase<CreateConsultationUseCase, ConsultationRepository>(locator);
    registerUseCase<UpdateConsultationUseCase, ConsultationRepository>(locator);
    registerUseCase<GetConsultationUseCase, ConsultationRepository>(locator);
    registerUseCase<SuggestConsultationSubjectsUseCase, ConsultationRepository>(locator);
    registerUseCase<DeleteDentalCareUseCase, DentalCareRepository>(locator);
    registerUseCase<DeleteExternalDocumentUseCase, ExternalDocumentRepository>(locator);
    registerUseCase<FetchExternalDocumentUseCase, ExternalDocumentRepository>(locator);
    registerUseCase<DeleteParamedicalPrescriptionUseCase, ParamedicalPrescriptionRepository>(locator);
    registerUseCase<DeleteImagingPrescriptionUseCase, ImagingPrescriptionRepository>(locator);
    registerUseCase<DeleteBiologicalPrescriptionUseCase, BiologicalPrescriptionRepository>(locator);
    // Its repository is not among those registered above, so this use case can be built only once
    // the patient record's registration has been made too.
    registerUseCase<DeleteMedicationPrescriptionUseCase, MedicationPrescriptionRepository>(locator);
}
