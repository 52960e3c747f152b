#pragma once

#include "frame/net/RemoteDataSource.h"
#include "invoicing/Invoice.h"

// The six invoicing calls. Every 2xx status is read as a success of the
// back-end: a creation answered 201 is a creation, never a failure that
// invites the user to invoice the patient twice.
class InvoiceRemoteDataSource : public RemoteDataSource
{
public:
    InvoiceRemoteDataSource();
    virtual ~InvoiceRemoteDataSource();

    // Raises on transport failures and unreadable replies.
    virtual QCoro::Task<ApiResult<InvoiceCreationResult>> createInvoice(Invoice invoice);
    // Raises on transport failures and unreadable replies.
    virtual QCoro::Task<ApiResult<InvoiceFile>> generateInvoiceFile(int invoiceId);
    // Never raises: an error is a failure carrying its text.
    virtual QCoro::Task<ApiResult<CareSheetFile>> generateCareSheetFile(int invoiceId, HealthCareType type);
    // Always pages of 10. Raises on transport failures and unreadable replies.
    virtual QCoro::Task<PagedApiResult<InvoiceListItem>> getPatientInvoices(int patientId, int page);
    // Never raises: an error gives an empty page carrying its text.
    virtual QCoro::Task<PagedApiResult<InvoiceListItem>> getInvoices(int page, int pageSize,
                                                                     std::optional<InvoiceFilter> filter);
    // Raises on transport failures and unreadable replies.
    virtual QCoro::Task<ApiResult<PaymentResult>> addPayment(Payment payment);

    static constexpr int patientPageSize = 10;

private:
    QCoro::Task<PagedApiResult<InvoiceListItem>> fetchInvoices(int page, int pageSize,
                                                               std::optional<InvoiceFilter> filter);
    QCoro::Task<ApiResult<CareSheetFile>> fetchCareSheet(int invoiceId, HealthCareType type);
};

// Forwards every operation unchanged.
class InvoiceRepository
{
public:
    explicit InvoiceRepository(std::unique_ptr<InvoiceRemoteDataSource> source) : m_source(std::move(source)) {}

    QCoro::Task<ApiResult<InvoiceCreationResult>> createInvoice(Invoice invoice)
    {
        return m_source->createInvoice(std::move(invoice));
    }
    QCoro::Task<ApiResult<InvoiceFile>> generateInvoiceFile(int invoiceId)
    {
        return m_source->generateInvoiceFile(invoiceId);
    }
    QCoro::Task<ApiResult<CareSheetFile>> generateCareSheetFile(int invoiceId, HealthCareType type)
    {
        return m_source->generateCareSheetFile(invoiceId, type);
    }
    QCoro::Task<PagedApiResult<InvoiceListItem>> getPatientInvoices(int patientId, int page)
    {
        return m_source->getPatientInvoices(patientId, page);
    }
    QCoro::Task<PagedApiResult<InvoiceListItem>> getInvoices(int page, int pageSize, std::optional<InvoiceFilter> filter)
    {
        return m_source->getInvoices(page, pageSize, std::move(filter));
    }
    QCoro::Task<ApiResult<PaymentResult>> addPayment(Payment payment) { return m_source->addPayment(std::move(payment)); }

private:
    std::unique_ptr<InvoiceRemoteDataSource> m_source;
};
