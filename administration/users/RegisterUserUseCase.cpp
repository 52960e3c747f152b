/*
 * Registers a user account through creation::createOnce, which receives a way to send the account,
 * a way to look for one sent earlier, and the texts to show. call() assembles these steps and keys
 * the attempt by user name. findArrived() reads the users back through the office repository, not
 * through the account repository that sends.
 */
#include "administration/users/RegisterUserUseCase.h"

#include "administration/office/MedicalOfficeRepository.h"
#include "frame/auth/AccountRepository.h"
#include "frame/net/RemoteDataSource.h"
#include "frame/services/ServiceLocator.h"

RegisterUserUseCase::RegisterUserUseCase()
    : m_repository(serviceLocator().get<AccountRepository>())
{
}

RegisterUserUseCase::RegisterUserUseCase(AccountRepository &repository)
    : m_repository(repository)
{
}

QCoro::Task<creation::ReadBack<int>> RegisterUserUseCase::findArrived(UserAccount sent)
{
    using Found = creation::ReadBack<int>;
    // Names and e-mails compare trimmed and without case: "Anna " matches "anna". A matching name
    // with another e-mail ends as nothing().
    const QString userName = sent.userName.value_or(QString()).trimmed();
    // Stays unset when the read throws, which keeps a failed look apart from an empty list, where
    // the account is known to be absent.
    std::optional<QList<UserSummary>> users;
    try {
        users = co_await serviceLocator().get<MedicalOfficeRepository>().getUsers();
    } catch (...) {
    }
    if (!users)
        co_return Found::failed();
    // User names are the practice's own: the one sent is that account, or
    // the back-end made none.
    for (const UserSummary &user : *users)
        if (user.userId > 0 && user.userName.trimmed().compare(userName, Qt::CaseInsensitive) == 0)
            co_return user.email.trimmed().compare(sent.email.value_or(QString()).trimmed(), Qt::CaseInsensitive) == 0
                ? Found::found(user.userId)
                : Found::nothing();
    co_return Found::nothing();
}

const creation::Wording &RegisterUserUseCase::wording()
{
    static const creation::Wording texts{
        QStringLiteral("Le compte a peut-être déjà été enregistré\u00a0: le serveur n'a pas répondu à temps. Avant tout nouvel "
                       "envoi, l'application vérifiera s'il est arrivé, sans en créer un second."),
        QStringLiteral("Le compte envoyé plus tôt était bien arrivé\u00a0: il a été repris, sans en créer un second."),
        QStringLiteral("Le compte a peut-être déjà été enregistré"),
    };
    return texts;
}

QCoro::Task<ApiResult<int>> RegisterUserUseCase::call(RegisterUserParams params)
{
    // The steps capture this pointer instead of this object, so they depend on the repository's
    // lifetime alone.
    AccountRepository *repository = &m_repository;
    creation::Steps<UserAccount, int> steps;
    steps.findArrived = [](UserAccount sent) { return findArrived(std::move(sent)); };
    steps.create = [repository](UserAccount sent) -> QCoro::Task<ApiResult<int>> {
        QCoro::Task<ApiResult<int>> registering = guard::unansweredAsFailure(repository->registerUser(std::move(sent)));
        co_return co_await std::move(registering);
    };
    steps.wording = wording();
    // Must come before params.user is moved away below. " Anna" and "ANNA" give the same key.
    const auto memory = creation::memoryFor<UserAccount>(QStringLiteral("POST /api/v1/accounts/register"),
                                                         params.user.userName.value_or(QString()).trimmed().toCaseFolded());
    QCoro::Task<ApiResult<int>> creating = creation::createOnce(memory, std::move(params.user), std::move(steps));
    co_return co_await std::move(creating);
}
