/*
 * Holds the fetched patient pages by number and derives rows, counts and page totals from them. A
 * load goes through `fetchPage`, then the checks that its answer still matters, then `storePage`;
 * archiving edits the held pages and ends with a forced load of the current one. Both coroutines
 * can outlive the holder, so they test a guarded pointer after waiting and before touching
 * members.
 */
#include "patients/list/PatientListState.h"

#include "frame/services/ServiceLocator.h"
#include "frame/text/Formats.h"
#include "patients/PatientUseCases.h"

#include <QPointer>

PatientRow PatientRow::fromItem(const PatientListItem &item)
{
    return {item.id, item.lastName, item.firstName, item.birthday.isValid() ? formatDate(item.birthday) : QString(),
            item.gender};
}

PatientListState::PatientListState(QObject *parent)
    : StateHolder(parent)
{
}

int PatientListState::totalPages() const
{
    // Rounds up: 21 patients at 10 a page give (21 + 9) / 10 = 3. The test keeps a zero size from
    // dividing.
    return m_pageSize > 0 ? (m_totalCount + m_pageSize - 1) / m_pageSize : 0;
}

namespace {

QList<PatientRow> rowsOf(const QList<PatientListItem> &items)
{
    QList<PatientRow> rows;
    rows.reserve(items.size());
    for (const PatientListItem &item : items)
        rows.append(PatientRow::fromItem(item));
    return rows;
}

} // namespace

QList<PatientRow> PatientListState::rows() const
{
    return rowsOf(items());
}

QList<PatientListItem> PatientListState::items() const
{
    // The map runs by ascending page number, so page 1 comes before page 3 even when fetched
    // later; pages not held leave no gap.
    QList<PatientListItem> all;
    for (const QList<PatientListItem> &page : m_pages)
        all += page;
    return all;
}

QList<PatientRow> PatientListState::pageRows(int page) const
{
    return rowsOf(m_pages.value(page));
}

int PatientListState::rowsBefore(int page) const
{
    int count = 0;
    // Counts held rows only: with pages 1 and 3 held at 10 rows each, the answer for page 3 is 10,
    // not 20.
    for (auto it = m_pages.cbegin(); it != m_pages.cend() && it.key() < page; ++it)
        count += int(it->size());
    return count;
}

QCoro::Task<PagedApiResult<PatientListItem>> PatientListState::fetchPage(int page, int size)
{
    return serviceLocator().get<GetPatientsPageUseCase>().call({page, size});
}

QCoro::Task<> PatientListState::loadPage(int page, bool force)
{
    // A page asked for now outdates every answer still on its way.
    const quint64 generation = ++m_generation;
    // A held page needs no request, but the generation has already moved on. A load still waiting
    // will therefore return without touching the loading flag, which is why it is cleared here.
    if (m_pages.contains(page) && !force) {
        m_currentPage = page;
        m_errorMessage.clear();
        setLoading(false);
        co_return;
    }
    m_errorMessage.clear();
    setLoading(true);
    QPointer<PatientListState> self(this);
    PagedApiResult<PatientListItem> result;
    // The exception is kept until after the checks below, so an outdated load cannot show its
    // error over a newer one.
    std::exception_ptr error;
    try {
        result = co_await fetchPage(page, m_pageSize);
    } catch (...) {
        error = std::current_exception();
    }
    // The page that owned this holder is gone: so is the use of its answer.
    if (!self)
        co_return;
    // A newer load has started meanwhile: its answer is the one that counts.
    if (generation != m_generation)
        co_return;
    if (error) {
        setError(errorText(error));
        co_return;
    }
    if (!result.succeeded) {
        const QString message = result.messages.value(0);
        setError(message.isEmpty() ? QStringLiteral("Le serveur n'a pas pu donner la liste des patients.") : message);
        co_return;
    }
    storePage(result);
    setLoading(false);
}

void PatientListState::storePage(const PagedApiResult<PatientListItem> &page)
{
    m_currentPage = page.currentPage;
    m_totalCount = page.totalCount;
    // A size of zero or less is ignored, and the last usable one goes on serving the next
    // requests.
    if (page.pageSize > 0)
        m_pageSize = page.pageSize;
    m_pages.insert(m_currentPage, page.data);
    m_hasLoaded = true;
}

QCoro::Task<ApiResult<>> PatientListState::archiveRow(PatientRow row)
{
    bool archived = false;
    std::exception_ptr error;
    try {
        archived = co_await archiveAndRefresh(std::move(row));
    } catch (...) {
        error = std::current_exception();
    }
    // A refusal and an exception end alike, as a failure without details.
    if (error || !archived)
        co_return ApiResult<>::emptyFailure();
    co_return ApiResult<>::success();
}

QCoro::Task<bool> PatientListState::archiveAndRefresh(PatientRow row)
{
    const ArchivePatientParams params{row.id};
    QPointer<PatientListState> self(this);
    const ApiResult<bool> result = co_await serviceLocator().get<ArchivePatientUseCase>().call(params);
    // If the holder went away while waiting, the outcome is still reported but no member is
    // touched.
    if (!self || !result.succeeded)
        co_return result.succeeded;
    for (auto it = m_pages.begin(); it != m_pages.end(); ++it)
        it->removeIf([&row](const PatientListItem &item) { return item.id == row.id; });
    // The pages after the current one have each moved up by a row: drop them
    // so that they are fetched afresh instead of showing a patient twice.
    const int current = m_currentPage;
    for (auto it = m_pages.begin(); it != m_pages.end();) {
        if (it.key() > current)
            it = m_pages.erase(it);
        else
            ++it;
    }
    // Shows the list without the patient at once, before the answer to the reload arrives.
    notify();
    // The current page is still held, so without `force` it would not be fetched. A failed reload
    // does not change the result: the patient is archived by then.
    co_await loadPage(current, true);
    co_return true;
}
