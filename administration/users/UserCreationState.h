#pragma once

#include "frame/auth/UserAccount.h"
#include "frame/net/ApiResult.h"
#include "frame/state/StateHolder.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

// A role of account creation: its number and the label the form shows.
struct RoleOption
{
    int id = 0;
    QString label;
};

// The account being typed in the creation form; made with the form and
// dropped with it.
class UserCreationState : public StateHolder
{
    Q_OBJECT

public:
    UserAccount user;

    static const QList<RoleOption> &roleOptions();
    static const QStringList &specialities();

    // Which rows the chosen role shows: the identity and the sex above the
    // administrator, the speciality and the INPE for doctors and locums.
    static bool showsIdentity(std::optional<int> roleId);
    static bool showsPractice(std::optional<int> roleId);
    bool showsIdentity() const { return showsIdentity(user.roleId); }
    bool showsPractice() const { return showsPractice(user.roleId); }

    // The account as it is sent: what rows of another role held stays in the
    // form but goes out as null, so that an INPE typed for a doctor never
    // reaches an administrator's account.
    UserAccount accountToSend() const;

    // Registers accountToSend(); an error on the way is a failure with its text.
    QCoro::Task<ApiResult<int>> create();

    static inline const QString roleRequiredMessage = QStringLiteral("Le rôle est obligatoire");
};
