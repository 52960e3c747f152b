#include "frame/auth/CreateMedicalOfficeWithOwner.h"

#include "frame/auth/AccountRepository.h"
#include "frame/core/AppError.h"

QString CreateMedicalOfficeWithOwner::firstMissing(const MedicalOfficeRegistration &r)
{
    // Absent means never set; an empty text passes.
    if (!r.name)
        return QStringLiteral("Le nom du cabinet médical est obligatoire");
    if (!r.address)
        return QStringLiteral("L'adresse du cabinet médical est obligatoire");
    if (!r.phoneNumber)
        return QStringLiteral("Le téléphone du cabinet médical est obligatoire");
    if (!r.city)
        return QStringLiteral("La ville du cabinet médical est obligatoire");
    if (!r.user)
        return QStringLiteral("L'utilisateur du cabinet médical est obligatoire");
    if (!r.user->firstName)
        return QStringLiteral("Le prénom de l'utilisateur du cabinet médical est obligatoire");
    if (!r.user->lastName)
        return QStringLiteral("Le nom de l'utilisateur du cabinet médical est obligatoire");
    if (!r.user->email)
        return QStringLiteral("L'e-mail de l'utilisateur du cabinet médical est obligatoire");
    if (!r.user->password)
        return QStringLiteral("Le mot de passe de l'utilisateur du cabinet médical est obligatoire");
    if (!r.user->specialization)
        return QStringLiteral("La spécialisation de l'utilisateur du cabinet médical est obligatoire");
    return {};
}

QCoro::Task<ApiResult<bool>> CreateMedicalOfficeWithOwner::call(MedicalOfficeRegistration registration)
{
    const QString missing = firstMissing(registration);
    if (!missing.isEmpty())
        co_return ApiResult<bool>::failure(missing);
    std::exception_ptr error;
    try {
        co_await m_repository.createMedicalOffice(std::move(registration));
        co_return ApiResult<bool>::success(true);
    } catch (...) {
        error = std::current_exception();
    }
    co_return ApiResult<bool>::failure(errorText(error));
}
