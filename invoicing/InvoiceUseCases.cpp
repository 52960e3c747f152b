#include "invoicing/InvoiceUseCases.h"

QCoro::Task<ApiResult<InvoiceCreationResult>> CreateInvoice::checkAndSend(Invoice invoice)
{
    qint64 billed = 0;
    for (const ServiceProvision &p : invoice.serviceProvisions)
        billed += p.rate;
    qint64 paid = 0;
    for (const Payment &p : invoice.payments)
        paid += p.amount;
    if (paid > billed)
        co_return ApiResult<InvoiceCreationResult>::failure(overpaidMessage);
    co_return co_await m_repository.createInvoice(std::move(invoice));
}

QCoro::Task<ApiResult<InvoiceCreationResult>> CreateInvoice::call(Invoice invoice)
{
    return guard::asFailure(checkAndSend(std::move(invoice)));
}
