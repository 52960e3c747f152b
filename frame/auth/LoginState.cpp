/*
 * Runs one sign-in attempt, from clearing the former token to storing the new session, and leaves
 * the outcome in its two members and in the holder's loading and error states. A refusal puts its
 * joined messages in m_loginError, while an exception goes to setError() and leaves m_loginError
 * as it was.
 */
#include "frame/auth/LoginState.h"

#include "frame/auth/AccountRepository.h"
#include "frame/core/AppError.h"
#include "frame/services/ServiceLocator.h"
#include "frame/storage/LocalStorageService.h"

QCoro::Task<> LoginState::login(QString userName, QString password)
{
    m_loginSucceeded = false;
    m_loginError.clear();
    setLoading(true);
    std::exception_ptr failure;
    try {
        LoginUseCase &useCase = serviceLocator().get<LoginUseCase>();
        LocalStorageService &storage = serviceLocator().get<LocalStorageService>();
        co_await storage.setString(LocalStorageService::tokenKey, QString());
        const ApiResult<LoginReply> result = co_await useCase.call(userName.trimmed(), password.trimmed());
        // Both tests are needed: the branch dereferences data, which a result may lack.
        if (result.succeeded && result.data) {
            const LoginReply &reply = *result.data;
            co_await storage.setString(LocalStorageService::tokenKey, reply.token);
            co_await storage.setInt(QStringLiteral("userId"), reply.userId);
            co_await storage.setInt(QStringLiteral("medicalOfficeId"), reply.medicalOfficeId);
            co_await storage.setString(QStringLiteral("role"), reply.role);
            co_await storage.setString(QStringLiteral("userName"), reply.userName);
            m_loginSucceeded = true;
            m_loginError.clear();
        } else {
            m_loginSucceeded = false;
            m_loginError = joinMessages(result.messages);
        }
        setLoading(false);
    } catch (...) {
        failure = std::current_exception();
    }
    // The flag is reset here because an exception can still arrive after it was set to true.
    if (failure) {
        m_loginSucceeded = false;
        setError(errorText(failure));
        setLoading(false);
    }
}
