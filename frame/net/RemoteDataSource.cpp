/*
 * Gives data sources their HTTP client and sorts errors by whether the request's outcome is known.
 * One of the init methods must run before attachBearerToken or client, which raise otherwise.
 */
#include "frame/net/RemoteDataSource.h"

#include "frame/net/ApiSettings.h"
#include "frame/services/ServiceLocator.h"
#include "frame/storage/LocalStorageService.h"

RemoteDataSource::~RemoteDataSource() = default;

void RemoteDataSource::initApiClient()
{
    // Calling an init method again destroys the earlier client, so references got from client()
    // must not be kept across it.
    m_client = std::make_unique<ApiClient>(ApiClient::Options{ApiSettings::baseUrl(), ApiSettings::connectTimeoutMs(),
                                                              ApiSettings::receiveTimeoutMs(),
                                                              ApiClient::Options::Timeouts::settings});
}

void RemoteDataSource::initApiClientLongTimeout()
{
    m_client = std::make_unique<ApiClient>(ApiClient::Options{ApiSettings::baseUrl(), ApiSettings::longConnectTimeoutMs(),
                                                              ApiSettings::receiveTimeoutMs(),
                                                              ApiClient::Options::Timeouts::longConnectSettings});
}

void RemoteDataSource::attachBearerToken()
{
    // The token is read from storage at each call, so a new login counts from the next attach.
    client().setBearerToken(serviceLocator().get<LocalStorageService>().getString(QStringLiteral("token")));
}

ApiClient &RemoteDataSource::client()
{
    if (!m_client)
        throw AppError(QStringLiteral("Le client du serveur n'a pas été initialisé."));
    return *m_client;
}

bool guard::leftUnanswered(const std::exception_ptr &error)
{
    if (!error)
        return false;
    // An exception_ptr cannot be inspected directly; rethrowing it is how its type is found.
    // Errors other than ApiError, such as JsonError, give false: an answer did come.
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        return e.kind() == ApiError::Kind::Timeout || e.kind() == ApiError::Kind::Transport;
    } catch (...) {
    }
    return false;
}
