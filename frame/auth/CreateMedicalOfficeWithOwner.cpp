/*
 * Creates a practice in two stages: call() first refuses a registration with an absent value, then
 * hands creation::createOnce a step that creates, a step that looks for an earlier arrival, and
 * the texts for the user. The search works by signing in as the practice's first user.
 */
#include "frame/auth/CreateMedicalOfficeWithOwner.h"

#include "frame/auth/AccountRepository.h"
#include "frame/core/AppError.h"
#include "frame/net/RemoteDataSource.h"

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
    // This check must precede the ones below, which read through r.user.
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

// sent.user must be set, since it is read without a check; an absent user name or password is sent
// as an empty text.
QCoro::Task<creation::ReadBack<bool>> CreateMedicalOfficeWithOwner::findArrived(AccountRepository &repository,
                                                                                MedicalOfficeRegistration sent)
{
    using Found = creation::ReadBack<bool>;
    // Nobody is signed in yet: the practice arrived when its first user can
    // sign in with what was sent. The answer is only read, never kept.
    std::optional<ApiResult<LoginReply>> login;
    // An exception leaves login empty, which the next check treats like an unanswered request.
    try {
        login = co_await repository.login(sent.user->userName.value_or(QString()), sent.user->password.value_or(QString()));
    } catch (...) {
    }
    // Without an answer nothing is known about the practice, so this must stay distinct from
    // nothing(), which says it was not found.
    if (!login || login->unanswered)
        co_return Found::failed();
    // A success without data does not count as found and falls through to nothing(), as a refused
    // sign-in does.
    if (login->succeeded && login->data)
        co_return Found::found(true);
    co_return Found::nothing();
}

const creation::Wording &CreateMedicalOfficeWithOwner::wording()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const creation::Wording texts{
        QStringLiteral("Le cabinet médical a peut-être déjà été enregistré\u00a0: le serveur n'a pas répondu à temps. Avant tout "
                       "nouvel envoi, l'application vérifiera s'il est arrivé, sans en créer un second."),
        QStringLiteral("Le cabinet médical envoyé plus tôt était bien arrivé\u00a0: il a été repris, sans en créer un "
                       "second. Vous pouvez vous connecter."),
        QStringLiteral("Le cabinet médical a peut-être déjà été enregistré"),
    };
    return texts;
}

QCoro::Task<ApiResult<bool>> CreateMedicalOfficeWithOwner::call(MedicalOfficeRegistration registration)
{
    // Passing this check also guarantees that registration.user is set, which the key built
    // further down relies on.
    const QString missing = firstMissing(registration);
    if (!missing.isEmpty())
        co_return ApiResult<bool>::failure(missing);
    // The steps capture this pointer by value instead of this object, so they depend on the
    // repository alone.
    AccountRepository *repository = &m_repository;
    creation::Steps<MedicalOfficeRegistration, bool> steps;
    steps.findArrived = [repository](MedicalOfficeRegistration sent) { return findArrived(*repository, std::move(sent)); };
    steps.create = [repository](MedicalOfficeRegistration sent) -> QCoro::Task<ApiResult<bool>> {
        // The exception is stored so that it can be turned into a failure after the handler has
        // ended; the step itself then reports errors as results instead of raising.
        std::exception_ptr error;
        try {
            co_await repository->createMedicalOffice(std::move(sent));
            co_return ApiResult<bool>::success(true);
        } catch (...) {
            error = std::current_exception();
        }
        co_return guard::failureOf<bool>(error);
    };
    steps.wording = wording();
    // The first user's name is the practice's key: the back-end takes it once.
    const auto memory = creation::memoryFor<MedicalOfficeRegistration>(
        QStringLiteral("POST /api/v1/medicalOffices/create"),
        registration.user->userName.value_or(QString()).trimmed().toCaseFolded());
    // The registration is moved only now, after the key was read from it. Trimming and case
    // folding make " Cabinet1 " and "cabinet1" the same key.
    QCoro::Task<ApiResult<bool>> creating = creation::createOnce(memory, std::move(registration), std::move(steps));
    co_return co_await std::move(creating);
}
