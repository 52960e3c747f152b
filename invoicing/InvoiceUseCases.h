#pragma once

#include "frame/net/Creation.h"
#include "invoicing/InvoiceRemoteDataSource.h"

// The invoicing use cases, one `call` each, over the one InvoiceRepository.

class CreateInvoice
{
public:
    explicit CreateInvoice(InvoiceRepository &repository) : m_repository(repository) {}
    // Refuses payments above the billed total without a request; never raises.
    QCoro::Task<ApiResult<InvoiceCreationResult>> call(Invoice invoice);

    static inline const QString overpaidMessage =
        QStringLiteral("Le montant total des paiements est supérieur au montant total de la prestation.");

private:
    QCoro::Task<ApiResult<InvoiceCreationResult>> checkAndSend(Invoice invoice);
    InvoiceRepository &m_repository;
};

class GenerateInvoiceFile
{
public:
    explicit GenerateInvoiceFile(InvoiceRepository &repository) : m_repository(repository) {}
    // Raises what the data source raises; the screen reports it.
    QCoro::Task<ApiResult<InvoiceFile>> call(int invoiceId) { return m_repository.generateInvoiceFile(invoiceId); }

private:
    InvoiceRepository &m_repository;
};

class GenerateCareSheetFile
{
public:
    explicit GenerateCareSheetFile(InvoiceRepository &repository) : m_repository(repository) {}
    QCoro::Task<ApiResult<CareSheetFile>> call(int invoiceId, HealthCareType type)
    {
        return m_repository.generateCareSheetFile(invoiceId, type);
    }

private:
    InvoiceRepository &m_repository;
};

class GetPatientInvoices
{
public:
    explicit GetPatientInvoices(InvoiceRepository &repository) : m_repository(repository) {}
    // The page size is not passed on: the back-end is always asked for 10.
    QCoro::Task<PagedApiResult<InvoiceListItem>> call(int patientId, int page, int /*pageSize*/)
    {
        return m_repository.getPatientInvoices(patientId, page);
    }

private:
    InvoiceRepository &m_repository;
};

class GetInvoices
{
public:
    explicit GetInvoices(InvoiceRepository &repository) : m_repository(repository) {}
    QCoro::Task<PagedApiResult<InvoiceListItem>> call(int page, int pageSize, std::optional<InvoiceFilter> filter)
    {
        return m_repository.getInvoices(page, pageSize, std::move(filter));
    }

private:
    InvoiceRepository &m_repository;
};

class AddPayment
{
public:
    explicit AddPayment(InvoiceRepository &repository) : m_repository(repository) {}
    // Never raises.
    QCoro::Task<ApiResult<PaymentResult>> call(Payment payment)
    {
        return guard::asFailure(m_repository.addPayment(std::move(payment)));
    }

private:
    InvoiceRepository &m_repository;
};

// Read-backs of the two creations whose answer may not come: they look in the
// patient's invoices, newest first, for what was sent. They never raise.
namespace invoicereadback {

// An invoice of the patient with the billed and paid totals and the due day sent.
QCoro::Task<creation::ReadBack<InvoiceCreationResult>> findInvoice(Invoice sent);

// A payment as sent, with what its invoice owed then (DH): a form opened
// again later reads a list where the payment may already have lowered it.
struct SentPayment
{
    Payment payment;
    double remainingBefore = 0;

    // The same payment, whatever the invoice owed when each form opened.
    bool operator==(const SentPayment &other) const { return payment == other.payment; }
};

// The payment arrived when the invoice owes that much less than it did
// before it was sent (`remainingBefore`, in DH).
QCoro::Task<creation::ReadBack<PaymentResult>> findPayment(Payment sent, int patientId, double remainingBefore);

const creation::Wording &invoiceWording();
const creation::Wording &paymentWording();

// The invoice created once for its patient, and a payment added once to its
// invoice: what went unanswered is read back first, by whichever form sends
// again, for the rest of the session.
QCoro::Task<ApiResult<InvoiceCreationResult>> createInvoiceOnce(Invoice invoice);
QCoro::Task<ApiResult<PaymentResult>> addPaymentOnce(InvoiceListItem item, Payment payment);

} // namespace invoicereadback
