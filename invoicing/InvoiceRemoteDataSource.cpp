/*
 * Sends the invoicing requests and returns their typed results. Each request attaches the bearer
 * token, awaits the HTTP client, and leaves the reading of the reply to invoicereplies. Most calls
 * let exceptions reach the caller; the care sheet and the invoice list instead wrap a private
 * fetch coroutine and turn its exceptions into a failed result.
 */
#include "invoicing/InvoiceRemoteDataSource.h"

#include "invoicing/InvoiceReplies.h"
#include "invoicing/Requests.h"

InvoiceRemoteDataSource::InvoiceRemoteDataSource() = default;
InvoiceRemoteDataSource::~InvoiceRemoteDataSource() = default;

// The invoice is taken by value, so the coroutine owns its copy and does not depend on the
// caller's object while suspended.
QCoro::Task<ApiResult<InvoiceCreationResult>> InvoiceRemoteDataSource::createInvoice(Invoice invoice)
{
    attachBearerToken();
    const ApiReply reply = co_await client().post(invoicerequests::create, invoice.toJson());
    co_return invoicereplies::creation(reply);
}

QCoro::Task<ApiResult<InvoiceFile>> InvoiceRemoteDataSource::generateInvoiceFile(int invoiceId)
{
    attachBearerToken();
    OrderedJson body;
    body["invoiceId"] = invoiceId;
    const ApiReply reply = co_await client().post(invoicerequests::invoiceFile, body);
    co_return invoicereplies::invoiceFile(reply);
}

QCoro::Task<ApiResult<CareSheetFile>> InvoiceRemoteDataSource::fetchCareSheet(int invoiceId, HealthCareType type)
{
    attachBearerToken();
    OrderedJson body;
    body["invoiceId"] = invoiceId;
    body["healthCareType"] = enums::index(type);
    const ApiReply reply = co_await client().post(invoicerequests::careSheet, body);
    co_return invoicereplies::careSheet(reply);
}

QCoro::Task<ApiResult<CareSheetFile>> InvoiceRemoteDataSource::generateCareSheetFile(int invoiceId, HealthCareType type)
{
    // Not a coroutine itself: it hands the task of fetchCareSheet to the guard, which turns an
    // exception into a failure.
    return guard::asFailure(fetchCareSheet(invoiceId, type));
}

QCoro::Task<PagedApiResult<InvoiceListItem>> InvoiceRemoteDataSource::getPatientInvoices(int patientId, int page)
{
    attachBearerToken();
    // The three values are passed by position, so their order matters.
    const ApiReply reply = co_await client().get(invoicerequests::patientInvoices, {patientId, page, patientPageSize});
    co_return invoicereplies::invoicePage(reply);
}

QCoro::Task<PagedApiResult<InvoiceListItem>> InvoiceRemoteDataSource::fetchInvoices(int page, int pageSize,
                                                                                    std::optional<InvoiceFilter> filter)
{
    attachBearerToken();
    OrderedJson body;
    body["pageNumber"] = page;
    body["pageSize"] = pageSize;
    // Without a filter the key is still sent, with null as its value.
    body["filterInvoice"] = filter ? filter->toJson() : OrderedJson(nullptr);
    const ApiReply reply = co_await client().post(invoicerequests::invoices, body);
    co_return invoicereplies::invoicePage(reply);
}

QCoro::Task<PagedApiResult<InvoiceListItem>> InvoiceRemoteDataSource::getInvoices(int page, int pageSize,
                                                                                  std::optional<InvoiceFilter> filter)
{
    std::exception_ptr error;
    try {
        // The await has to happen inside the try: returning the task unawaited would let its
        // exception escape the handler below.
        co_return co_await fetchInvoices(page, pageSize, std::move(filter));
    } catch (...) {
        // Kept beyond the handler, so that the fallback page can be built after it.
        error = std::current_exception();
    }
    // The page asked for, of one page, empty, with the error's text.
    PagedApiResult<InvoiceListItem> fallback = PagedApiResult<InvoiceListItem>::fromError(errorText(error));
    fallback.currentPage = page;
    fallback.totalPages = 1;
    fallback.pageSize = pageSize;
    co_return fallback;
}

// The payment's invoiceId travels in the body and names the invoice being paid, so it must be
// filled, as Payment::fromForm does.
QCoro::Task<ApiResult<PaymentResult>> InvoiceRemoteDataSource::addPayment(Payment payment)
{
    attachBearerToken();
    const ApiReply reply = co_await client().post(invoicerequests::addPayment, payment.toJson());
    co_return invoicereplies::payment(reply);
}
