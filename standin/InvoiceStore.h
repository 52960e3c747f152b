#pragma once

#include "standin/Practice.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace standin {

struct StoredPatient;
class PatientStore;

struct StoredProvision
{
    QString serviceName;
    QString description;
    qint64 rate = 0; // centimes
    int medicalActId = 1;
};

struct StoredPayment
{
    QDateTime date;
    qint64 amount = 0; // centimes
    int method = 0;    // 0 cash, 1 card, 2 cheque or transfer
};

// An invoice as the back-end keeps it. Its status follows from what was paid,
// unless it was refunded, cancelled or is still pending (not yet due).
struct StoredInvoice
{
    int id = 0;
    int patientId = 0;
    QDateTime issueDate;
    QDateTime dueDate;
    int context = 0;
    QList<StoredProvision> provisions;
    QList<StoredPayment> payments;
    std::optional<int> fixedStatus; // 0 pending, 3 refunded, 4 cancelled

    qint64 total() const;
    qint64 paid() const;
    qint64 remaining() const;
    int status() const;
    bool owes() const;
};

// The practice's invoices: about 150 over the last six months, every status,
// mostly paid, one patient with 25 of them.
class InvoiceStore
{
public:
    explicit InvoiceStore(Practice &practice);

    QList<StoredInvoice> invoices; // in creation order

    StoredInvoice *find(int id);
    int nextInvoiceId() { return m_nextId++; }
    // The patient with 25 invoices.
    int busiestPatientId() const { return m_busiestPatient; }

    // True while one of the patient's invoices is still owed.
    bool patientHasDebt(int patientId) const;
    // Writes the debt flag back into the patient's record.
    void updateDebt(int patientId);

    // The HTTP status of a successful creation (tests make it 201).
    int createStatus = 200;

    OrderedJson listItemJson(const StoredInvoice &invoice);
    QByteArray invoicePdf(const StoredInvoice &invoice);
    QByteArray careSheetPdf(const StoredInvoice &invoice, int healthCareType);

    static QString actCode(int medicalActId);

private:
    Practice &m_practice;
    int m_nextId = 1;
    int m_busiestPatient = 0;
};

} // namespace standin
