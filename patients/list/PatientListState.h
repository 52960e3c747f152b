#pragma once

#include "frame/net/ApiResult.h"
#include "frame/state/StateHolder.h"
#include "patients/PatientListItem.h"

#include <QList>
#include <QMap>
#include <QString>

// One row of the patients table: id, last name, first name, birth date. The
// list keeps the items it was sent and makes rows of those asked for: a page
// of thousands shows a dozen.
struct PatientRow
{
    int id = 0;
    QString lastName;
    QString firstName;
    QString birthday; // "dd/MM/yyyy", "" when unknown
    Gender gender = Gender::male;

    static PatientRow fromItem(const PatientListItem &item);
    bool operator==(const PatientRow &) const = default;
};

// The patients fetched page by page for the table. Each page is kept under
// its own number, so jumping ahead fetches exactly the page asked for and a
// page fetched again replaces itself instead of adding its rows twice.
class PatientListState : public StateHolder
{
    Q_OBJECT

public:
    explicit PatientListState(QObject *parent = nullptr);

    int currentPage() const { return m_currentPage; }
    int totalCount() const { return m_totalCount; }
    int pageSize() const { return m_pageSize; }
    int totalPages() const;
    bool hasLoaded() const { return m_hasLoaded; }
    // Every fetched row, in the back-end's order.
    QList<PatientRow> rows() const;
    QList<PatientListItem> items() const;
    // The rows of one fetched page; empty when it was not fetched.
    QList<PatientRow> pageRows(int page) const;
    QList<PatientListItem> pageItems(int page) const { return m_pages.value(page); }
    bool hasPage(int page) const { return m_pages.contains(page); }
    // How many fetched rows come before `page` in the back-end's order.
    int rowsBefore(int page) const;

    // Fetches `page` unless it is already held (or `force`). Failure leaves
    // the rows as they were and keeps the first message as the error text.
    // Each call supersedes the ones before it: the answer to a page the user
    // has left since is dropped.
    QCoro::Task<> loadPage(int page, bool force = false);
    // Keeps a page the back-end sent as the current one.
    void storePage(const PagedApiResult<PatientListItem> &page);
    // The page as the back-end gives it, untouched.
    QCoro::Task<PagedApiResult<PatientListItem>> fetchPage(int page, int size);
    // Archives the row's patient; on success the row goes and the current page
    // is fetched again. Never raises.
    QCoro::Task<ApiResult<>> archiveRow(PatientRow row);

private:
    // True when the back-end archived the patient.
    QCoro::Task<bool> archiveAndRefresh(PatientRow row);

    int m_currentPage = 1;
    int m_totalCount = 0;
    int m_pageSize = 10;
    bool m_hasLoaded = false;
    quint64 m_generation = 0;
    QMap<int, QList<PatientListItem>> m_pages;
};
