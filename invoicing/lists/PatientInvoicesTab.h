#pragma once

#include "frame/net/ApiResult.h"
#include "frame/ui/display/PaginationBar.h"
#include "invoicing/Invoice.h"
#include "patients/record/PatientRecordFrame.h"
#include "patients/record/PatientSummary.h"

#include <QPointer>
#include <QWidget>

class InvoiceTableView;
class LoadErrorView;

class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class RemoteView;

// One patient's invoices, 10 a page. It asks when first shown, when the page
// changes and when told to refresh (after a payment or a new invoice); a
// reply older than the latest request is dropped.
class PatientInvoicesTable : public QWidget
{
    Q_OBJECT

public:
    PatientInvoicesTable(int pageNumber, int pageSize, int patientId, std::function<void()> onChanged,
                         QWidget *parent = nullptr);

    int pageNumber() const { return m_pageNumber; }
    bool isLoading() const { return m_loading; }
    InvoiceTableView *table() const { return m_table; }
    LoadErrorView *errorView() const { return m_error; }
    PaginationBar *paginationBar() const { return m_pagination; }
    QWidget *shown() const;
    RemoteView *remoteView() const { return m_remote; }

    QCoro::Task<> refresh();

protected:
    void showEvent(QShowEvent *event) override;

private:
    int m_pageNumber;
    int m_pageSize;
    int m_patientId;
    std::function<void()> m_onChanged;
    bool m_loading = false;
    bool m_started = false;
    quint64 m_generation = 0;
    RemoteView *m_remote = nullptr;
    QWidget *m_tablePage = nullptr;
    InvoiceTableView *m_table = nullptr;
    LoadErrorView *m_error = nullptr;
    QVBoxLayout *m_tableLayout = nullptr;
    QPointer<PaginationBar> m_pagination;
};

// The billing section of the patient record.
class PatientInvoicesTab : public PatientRecordFrame
{
    Q_OBJECT

public:
    // `onClosed` is what closing the section does; back to the history when empty.
    PatientInvoicesTab(int pageNumber, int pageSize, PatientSummary patient, std::function<void()> onClosed = {},
                       QWidget *parent = nullptr);

    const PatientSummary &patient() const { return m_patient; }
    PatientInvoicesTable *table() const { return m_table; }
    QToolButton *addButton() const { return m_add; }
    void openInvoiceEditor();

private:
    PatientInvoicesTab(QWidget *body, int pageNumber, int pageSize, PatientSummary patient, std::function<void()> onClosed);

    PatientSummary m_patient;
    PatientInvoicesTable *m_table = nullptr;
    QToolButton *m_add = nullptr;
};
