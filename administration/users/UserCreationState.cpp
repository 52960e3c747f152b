/*
 * Supplies the choices of the creation form, decides from the role number which groups of fields
 * apply, and registers the account. create() sends the copy made by accountToSend(), so the
 * account being typed is never altered.
 */
#include "administration/users/UserCreationState.h"

#include "administration/users/RegisterUserUseCase.h"
#include "frame/core/AppError.h"
#include "frame/services/ServiceLocator.h"

const QList<RoleOption> &UserCreationState::roleOptions()
{
    static const QList<RoleOption> options = {
        {1, QStringLiteral("Administrateur")},
        {2, QStringLiteral("Docteur")},
        {3, QStringLiteral("Secrétaire")},
        {4, QStringLiteral("Remplaçant")},
    };
    return options;
}

const QStringList &UserCreationState::specialities()
{
    static const QStringList list = {
        QStringLiteral("Généraliste"), QStringLiteral("Pédiatre"),      QStringLiteral("Dentiste"),
        QStringLiteral("Gynécologue"), QStringLiteral("Ophtalmologue"), QStringLiteral("Dermatologue"),
        QStringLiteral("Psychiatre"),  QStringLiteral("Chirurgien"),    QStringLiteral("Radiologue"),
        QStringLiteral("Cardiologue"), QStringLiteral("Neurologue"),    QStringLiteral("Urologue"),
        QStringLiteral("Orthopédiste"),
    };
    return list;
}

bool UserCreationState::showsIdentity(std::optional<int> roleId)
{
    // Relies on the numbering in roleOptions(): 1 gives false, 2 to 4 give true, and no role gives
    // false.
    return roleId && *roleId > 1;
}

bool UserCreationState::showsPractice(std::optional<int> roleId)
{
    return roleId && (*roleId == 2 || *roleId == 4);
}

UserAccount UserCreationState::accountToSend() const
{
    UserAccount account = user;
    if (!showsIdentity()) {
        account.lastName.reset();
        account.firstName.reset();
        account.gender.reset();
    }
    if (!showsPractice()) {
        account.specialization.reset();
        account.inpe.reset();
    }
    return account;
}

QCoro::Task<ApiResult<int>> UserCreationState::create()
{
    // Copied before the wait, so typing during the request does not change what is sent. An
    // exception becomes a failure result, so createUser() needs no try block.
    const RegisterUserParams params{accountToSend()};
    std::exception_ptr error;
    try {
        co_return co_await serviceLocator().get<RegisterUserUseCase>().call(params);
    } catch (...) {
        error = std::current_exception();
    }
    co_return ApiResult<int>::failure(errorText(error));
}
