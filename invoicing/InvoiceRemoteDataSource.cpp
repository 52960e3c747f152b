#include "invoicing/InvoiceRemoteDataSource.h"

#include "frame/net/WriteOutcome.h"

namespace {

// A reply that says plainly that it failed carries the back-end's messages;
// any other 2xx reply is read for its data.
template<typename T, typename Parse>
ApiResult<T> dataOrRefusal(const ApiReply &reply, Parse parse)
{
    const Json &body = json::requireObject(reply.body);
    auto it = body.find("succeeded");
    if (it != body.end() && it->is_boolean() && !it->get<bool>())
        return ApiResult<T>::failureWithMessages(replies::messagesOf(body));
    return replies::dataOnly<T>(reply, parse);
}

} // namespace

InvoiceRemoteDataSource::InvoiceRemoteDataSource() = default;
InvoiceRemoteDataSource::~InvoiceRemoteDataSource() = default;

QCoro::Task<ApiResult<InvoiceCreationResult>> InvoiceRemoteDataSource::createInvoice(Invoice invoice)
{
    attachBearerToken();
    const ApiReply reply = co_await client().post(QStringLiteral("/api/v1/invoices/create"), invoice.toJson());
    // An invoice numbered 0 is none: the back-end created nothing.
    co_return writeoutcome::newRecordOrFailure(
        replies::envelope<InvoiceCreationResult>(reply, InvoiceCreationResult::fromJson),
        [](const InvoiceCreationResult &created) { return created.invoiceId; },
        QStringLiteral("La facture n'a pas été créée : le serveur n'a rien enregistré."));
}

QCoro::Task<ApiResult<InvoiceFile>> InvoiceRemoteDataSource::generateInvoiceFile(int invoiceId)
{
    attachBearerToken();
    OrderedJson body;
    body["invoiceId"] = invoiceId;
    const ApiReply reply = co_await client().post(QStringLiteral("/api/v1/invoices/generate-invoice-file"), body);
    co_return dataOrRefusal<InvoiceFile>(reply, InvoiceFile::fromJson);
}

QCoro::Task<ApiResult<CareSheetFile>> InvoiceRemoteDataSource::fetchCareSheet(int invoiceId, HealthCareType type)
{
    attachBearerToken();
    OrderedJson body;
    body["invoiceId"] = invoiceId;
    body["healthCareType"] = enums::index(type);
    const ApiReply reply = co_await client().post(QStringLiteral("/api/v1/invoices/generate-health-care-file"), body);
    co_return dataOrRefusal<CareSheetFile>(reply, CareSheetFile::fromJson);
}

QCoro::Task<ApiResult<CareSheetFile>> InvoiceRemoteDataSource::generateCareSheetFile(int invoiceId, HealthCareType type)
{
    return guard::asFailure(fetchCareSheet(invoiceId, type));
}

QCoro::Task<PagedApiResult<InvoiceListItem>> InvoiceRemoteDataSource::getPatientInvoices(int patientId, int page)
{
    attachBearerToken();
    const ApiReply reply = co_await client().get(
        QStringLiteral("/api/v1/invoices/patient/%1/page/%2/size/%3").arg(patientId).arg(page).arg(patientPageSize));
    co_return replies::paged<InvoiceListItem>(reply, InvoiceListItem::fromJson, false);
}

QCoro::Task<PagedApiResult<InvoiceListItem>> InvoiceRemoteDataSource::fetchInvoices(int page, int pageSize,
                                                                                    std::optional<InvoiceFilter> filter)
{
    attachBearerToken();
    OrderedJson body;
    body["pageNumber"] = page;
    body["pageSize"] = pageSize;
    body["filterInvoice"] = filter ? filter->toJson() : OrderedJson(nullptr);
    const ApiReply reply = co_await client().post(QStringLiteral("/api/v1/invoices/get-invoices"), body);
    co_return replies::paged<InvoiceListItem>(reply, InvoiceListItem::fromJson, false);
}

QCoro::Task<PagedApiResult<InvoiceListItem>> InvoiceRemoteDataSource::getInvoices(int page, int pageSize,
                                                                                  std::optional<InvoiceFilter> filter)
{
    std::exception_ptr error;
    try {
        co_return co_await fetchInvoices(page, pageSize, std::move(filter));
    } catch (...) {
        error = std::current_exception();
    }
    // The page asked for, of one page, empty, with the error's text.
    PagedApiResult<InvoiceListItem> fallback = PagedApiResult<InvoiceListItem>::fromError(errorText(error));
    fallback.currentPage = page;
    fallback.totalPages = 1;
    fallback.pageSize = pageSize;
    co_return fallback;
}

QCoro::Task<ApiResult<PaymentResult>> InvoiceRemoteDataSource::addPayment(Payment payment)
{
    attachBearerToken();
    const ApiReply reply = co_await client().post(QStringLiteral("/api/v1/invoices/add-payment"), payment.toJson());
    // A payment is told by the invoice it went to; 0 names none.
    co_return writeoutcome::newRecordOrFailure(
        dataOrRefusal<PaymentResult>(reply, PaymentResult::fromJson),
        [](const PaymentResult &paid) { return paid.invoiceId; },
        QStringLiteral("Le paiement n'a pas été enregistré : le serveur n'a rien enregistré."));
}
