// Invoicing's replies: a created invoice, a payment, an invoice file and a
// care sheet (their Base64 content decoded as the file actions decode it), and
// the pages of the invoice lists with their amounts as the tables show them.
// Each is read by the very function the data source reads it with.
#include "frame/net/Replies.h"
#include "invoicing/Invoice.h"
#include "invoicing/InvoiceReplies.h"
#include "tests/fuzz/FuzzTarget.h"

using fuzz::attempt;

VELMOR_FUZZ_TARGET(invoices)
{
    const std::optional<Json> value = fuzz::parsed(input);
    if (!value)
        return;
    const ApiReply reply{200, *value};
    attempt([&] { (void)invoicereplies::creation(reply); });
    attempt([&] { (void)invoicereplies::payment(reply); });
    attempt([&] {
        const ApiResult<InvoiceFile> file = invoicereplies::invoiceFile(reply);
        if (file.data)
            (void)decodePdfContent(file.data->fileContent);
    });
    attempt([&] {
        const ApiResult<CareSheetFile> sheet = invoicereplies::careSheet(reply);
        if (sheet.data)
            (void)decodePdfContent(sheet.data->fileContent);
    });
    attempt([&] {
        const PagedApiResult<InvoiceListItem> page = invoicereplies::invoicePage(reply);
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
