/*
 * Puts the practice's repositories and use cases into the service locator and gives the invoice
 * editor a way to read the practice's name, address and phone. The adapter runs the use case that
 * fetches the medical office and reshapes its result into an OfficeCard. Nothing is fetched at
 * registration, only when load() runs.
 */
#include "administration/office/GetMedicalOfficeUseCase.h"
#include "administration/office/MedicalOfficeRepository.h"
#include "administration/office/UpdateMedicalOfficeUseCase.h"
#include "prescriptions/templates/TemplateRepository.h"
#include "prescriptions/templates/TemplateUseCases.h"
#include "administration/users/GetPractitionersUseCase.h"
#include "administration/users/GetUsersUseCase.h"
#include "administration/users/RegisterUserUseCase.h"
#include "frame/services/ServiceLocator.h"
#include "invoicing/editor/InvoiceEditorParts.h"

namespace {

// The invoice editor's header reads the practice the administration serves.
class AdministrationOfficeSource : public InvoiceOfficeSource
{
public:
    QCoro::Task<ApiResult<OfficeCard>> load() override
    {
        // Looked up on each load through serviceLocator(), not the locator passed at registration,
        // so the use case must be registered there by then.
        const ApiResult<MedicalOffice> result = co_await serviceLocator().get<GetMedicalOfficeUseCase>().call();
        // A success without data counts as a failure too, so the dereference below has an office
        // behind it.
        if (!result.succeeded || !result.data)
            co_return ApiResult<OfficeCard>::failureWithMessages(result.messages);
        const MedicalOffice &office = *result.data;
        // A field the office lacks becomes an empty text; the card is still a success.
        co_return ApiResult<OfficeCard>::success(OfficeCard{office.name.value_or(QString()),
                                                            office.address.value_or(QString()),
                                                            office.phoneNumber.value_or(QString())});
    }
};

} // namespace

// Repositories and use cases of the practice administration; each is a lazy singleton.
void registerAdministrationServices(ServiceLocator &locator)
{
    locator.registerLazySingleton<MedicalOfficeRepository>();
    locator.registerLazySingleton<GetPractitionersUseCase>();
    locator.registerLazySingleton<GetMedicalOfficeUseCase>();
    locator.registerLazySingleton<UpdateMedicalOfficeUseCase>();
    locator.registerLazySingleton<GetUsersUseCase>();
    locator.registerLazySingleton<RegisterUserUseCase>();
    locator.registerLazySingleton<TemplateRepository>();
    locator.registerLazySingleton<GetDocumentTemplatesUseCase>();
    locator.registerLazySingleton<CreatePrescriptionTemplateUseCase>();
    locator.registerLazySingleton<UpdatePrescriptionTemplateUseCase>();
    locator.registerLazySingleton<DeletePrescriptionTemplateUseCase>();
    // Registered under the interface, so the editor needs no knowledge of the adapter.
    locator.registerLazySingleton<InvoiceOfficeSource>([] { return std::make_unique<AdministrationOfficeSource>(); });
}
