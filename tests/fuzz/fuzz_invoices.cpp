// Invoicing's replies: a created invoice, a payment, an invoice file and a
// care sheet (their Base64 content decoded as the file actions decode it), and
// the pages of the invoice lists with their amounts as the tables show them.
#include "frame/net/Replies.h"
#include "invoicing/Invoice.h"
#include "tests/fuzz/FuzzTarget.h"

using fuzz::attempt;

namespace {

// "succeeded": false alone refuses; anything else reads "data".
template<typename T, typename Parse>
ApiResult<T> dataOrRefusal(const ApiReply &reply, Parse parse)
{
    const Json &body = json::requireObject(reply.body);
    auto it = body.find("succeeded");
    if (it != body.end() && it->is_boolean() && !it->get<bool>())
        return ApiResult<T>::failureWithMessages(replies::messagesOf(body));
    return replies::dataOnly<T>(reply, parse);
}

void decode(const QString &base64)
{
    (void)QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
}

} // namespace

VELMOR_FUZZ_TARGET(invoices)
{
    const std::optional<Json> value = fuzz::parsed(input);
    if (!value)
        return;
    const ApiReply reply{200, *value};
    attempt([&] { (void)replies::envelope<InvoiceCreationResult>(reply, InvoiceCreationResult::fromJson); });
    attempt([&] { (void)dataOrRefusal<PaymentResult>(reply, PaymentResult::fromJson); });
    attempt([&] {
        const ApiResult<InvoiceFile> file = dataOrRefusal<InvoiceFile>(reply, InvoiceFile::fromJson);
        if (file.data)
            decode(file.data->fileContent);
    });
    attempt([&] {
        const ApiResult<CareSheetFile> sheet = dataOrRefusal<CareSheetFile>(reply, CareSheetFile::fromJson);
        if (sheet.data)
            decode(sheet.data->fileContent);
    });
    attempt([&] {
        const PagedApiResult<InvoiceListItem> page =
            replies::paged<InvoiceListItem>(reply, InvoiceListItem::fromJson, false);
        for (const InvoiceListItem &item : page.data) {
            (void)InvoiceListItem::amountText(item.amount);
            (void)InvoiceListItem::amountText(item.remainingAmount);
        }
    });
    for (const Json *shape : fuzz::shapesOf(*value)) {
        attempt([&] { (void)InvoiceListItem::fromJson(*shape); });
        attempt([&] { (void)InvoiceFile::fromJson(*shape); });
        attempt([&] { (void)CareSheetFile::fromJson(*shape); });
    }
}
