#pragma once

#include "frame/core/Enums.h"
#include "frame/net/Json.h"
#include "invoicing/Money.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The records invoicing exchanges with the back-end. Requests carry whole
// centimes as integers; replies carry dirhams as numbers.

// ISO-8601 local date-time with milliseconds and no zone: 2025-03-07T09:05:00.250.
QString invoiceDateTimeText(const QDateTime &dateTime);

// One billable act of the catalogue; its price is in centimes.
struct MedicalAct
{
    int id = 0;
    QString code;
    QString description;
    int price = 0;

    DhAmount priceInDirhams() const { return DhAmount::fraction(price / 100.0); }
    OrderedJson toJson() const;
    bool operator==(const MedicalAct &) const = default;
};

// The 18 acts in their fixed order; the first ("C") is the default act.
const QList<MedicalAct> &medicalActCatalogue();
// The acts whose code or description holds the text, whatever the case, in catalogue order.
QList<MedicalAct> findMedicalActs(const QString &text);

// The act line the invoice editor edits.
struct ServiceLineForm
{
    QString serviceName;
    QString description;
    DhAmount rate;
    int medicalActId = 0;
    MedicalAct selectedAct;

    // The first act of the catalogue at a rate of 150.
    static ServiceLineForm newLine();
    // The line of an act: rate, id, service name and description from the act.
    void chooseAct(const MedicalAct &act);
    // The typed rate; false (and the rate unchanged) when the text is not a number.
    bool setRateFromText(const QString &text);
};

// A payment the editor or the payment dialog edits.
struct PaymentForm
{
    int invoiceId = 0;
    QDateTime paymentDate;
    DhAmount amount;
    ValidPaymentMethod paymentMethod = ValidPaymentMethod::Cash;

    // Raises AppError for a negative amount or a date after `now`.
    static PaymentForm make(const QDateTime &paymentDate, DhAmount amount,
                            const QDateTime &now = QDateTime::currentDateTime());
    // Now, and the first act's price (150.0).
    static PaymentForm defaultPayment(const QDateTime &now = QDateTime::currentDateTime());
    // The typed amount; a text that is not a number leaves 0. False then.
    bool setAmountFromText(const QString &text);
};

struct InvoiceForm
{
    QDateTime issueDate;
    QDateTime dueDate;
    PaymentStatus paymentStatus = PaymentStatus::Pending;
    int patientId = 0;
    QList<PaymentForm> payments;
    QList<ServiceLineForm> lines;
    InvoiceContext invoiceContext = InvoiceContext::maladie;

    // Raises AppError when the due date is before the issue date.
    static InvoiceForm make(const QDateTime &issueDate, const QDateTime &dueDate);
    // Two readings of the clock, one payment, one new line, patient 0.
    static InvoiceForm defaultForm();
};

struct ServiceProvision
{
    QString serviceName;
    QString description;
    qint64 rate = 0; // centimes
    int medicalActId = 0;

    static ServiceProvision fromLine(const ServiceLineForm &line);
    OrderedJson toJson() const;

    bool operator==(const ServiceProvision &) const = default;
};

struct Payment
{
    QDateTime paymentDate;
    qint64 amount = 0; // centimes
    ValidPaymentMethod paymentMethod = ValidPaymentMethod::Cash;
    std::optional<int> invoiceId;

    // The payment of the payment dialog, with its invoice id.
    static Payment fromForm(const PaymentForm &form);
    OrderedJson toJson() const;

    // The same payment written again: its date counts by the day shown.
    bool operator==(const Payment &other) const;
};

// The body of the invoice creation.
struct Invoice
{
    int patientId = 0;
    QList<ServiceProvision> serviceProvisions;
    QList<Payment> payments; // without invoice id
    QDateTime issueDate;
    QDateTime dueDate;
    PaymentStatus paymentStatus = PaymentStatus::Pending;
    InvoiceContext invoiceContext = InvoiceContext::maladie;

    static Invoice fromForm(const InvoiceForm &form);
    OrderedJson toJson() const;

    // The same invoice written again: its dates count by the day the editor
    // shows, not by the second it was opened.
    bool operator==(const Invoice &other) const;
};

struct InvoiceCreationResult
{
    int invoiceId = 0;
    bool hasDebt = false;
    static InvoiceCreationResult fromJson(const Json &data);
};

struct PaymentResult
{
    int invoiceId = 0;
    bool hasDebt = false;
    static PaymentResult fromJson(const Json &data);
};

struct InvoiceFile
{
    QString fileName;
    QString fileContent; // the PDF in standard Base64
    static InvoiceFile fromJson(const Json &data);
};

struct CareSheetFile
{
    HealthCareType healthCareType = HealthCareType::CNOPS;
    QString fileContent;
    static CareSheetFile fromJson(const Json &data);
};

// One row of the invoice lists.
struct InvoiceListItem
{
    int id = 0; // the invoice number
    int patientId = 0;
    QString patientFullName;
    double amount = 0;      // DH, as received
    QString dueDate;        // shown exactly as received
    double remainingAmount = 0;
    PaymentStatus paymentStatus = PaymentStatus::Pending;

    // The birthday, age and gender of the patient may be null: a patient
    // without a birthday must not fail the whole page.
    static InvoiceListItem fromJson(const Json &item);
    // A reply amount as the screens show it: "150,00" or "22,50".
    static QString amountText(double dirhams);
};

// The filter of the invoices table.
struct InvoiceFilter
{
    std::optional<QString> startDate; // as typed, "dd/MM/yyyy"
    std::optional<QString> endDate;
    QList<PaymentStatus> paymentStatuses;

    bool isSet() const;
    OrderedJson toJson() const;

    // A typed "dd/MM/yyyy" that names an existing day, or nullopt.
    static std::optional<QDate> readDate(const QString &text);
};
