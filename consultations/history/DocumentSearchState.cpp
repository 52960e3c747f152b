/*
 * Holds the text and kinds of the history search and runs it through the search use case. Each
 * search takes the next serial, and its answer is handed on only if no later search, new bar or
 * logout has raised the serial meanwhile; otherwise the caller gets nullopt. An exception thrown
 * by the call becomes a failed ApiResult, so the caller has a single kind of failure to handle.
 */
#include "consultations/history/DocumentSearchState.h"

#include "consultations/history/ConsultationHistoryRemoteDataSource.h"
#include "frame/core/AppError.h"
#include "frame/services/ServiceLocator.h"

#include <QPointer>

void DocumentSearchState::setSelectedKinds(QList<DocumentType> kinds)
{
    m_kinds = std::move(kinds);
    notify();
}

void DocumentSearchState::clearSearchText()
{
    m_text.clear();
    notify();
}

void DocumentSearchState::startNewSearch()
{
    m_text.clear();
    m_kinds.clear();
    // An answer still on its way belongs to the bar that asked for it.
    ++m_serial;
    notify();
}

QCoro::Task<std::optional<ApiResult<ConsultationHistoryGroups>>> DocumentSearchState::search(int patientId)
{
    // The serial is raised before the coroutine starts, and runSearch keeps its own number to
    // compare after the wait.
    return runSearch(patientId, ++m_serial);
}

QCoro::Task<std::optional<ApiResult<ConsultationHistoryGroups>>> DocumentSearchState::runSearch(int patientId,
                                                                                                 quint64 serial)
{
    QPointer<DocumentSearchState> self(this);
    ++m_running;
    setLoading(true);
    SearchConsultationDocumentsParams params{patientId, m_text, m_kinds};
    ApiResult<ConsultationHistoryGroups> result;
    try {
        QCoro::Task<ApiResult<ConsultationHistoryGroups>> searching =
            serviceLocator().get<SearchConsultationDocumentsUseCase>().call(std::move(params));
        result = co_await std::move(searching);
    } catch (const std::exception &error) {
        result = ApiResult<ConsultationHistoryGroups>::failureWithMessages({errorText(error)});
    } catch (...) {
        result = ApiResult<ConsultationHistoryGroups>::failureWithMessages({errorText(std::current_exception())});
    }
    // The holder may be destroyed during the wait, so no member is read before this check.
    if (!self)
        co_return std::nullopt;
    if (--m_running == 0)
        setLoading(false);
    if (serial != m_serial)
        co_return std::nullopt;
    co_return result;
}

void DocumentSearchState::clearForLogout()
{
    m_text.clear();
    m_kinds.clear();
    ++m_serial;
    m_running = 0;
    setLoading(false);
}
