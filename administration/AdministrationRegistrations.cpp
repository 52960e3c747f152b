#include "administration/office/GetMedicalOfficeUseCase.h"
#include "administration/office/MedicalOfficeRepository.h"
#include "administration/office/UpdateMedicalOfficeUseCase.h"
#include "prescriptions/templates/TemplateRepository.h"
#include "prescriptions/templates/TemplateUseCases.h"
#include "administration/users/GetPractitionersUseCase.h"
#include "administration/users/GetUsersUseCase.h"
#include "administration/users/RegisterUserUseCase.h"
#include "frame/services/ServiceLocator.h"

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
}
