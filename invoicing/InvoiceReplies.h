#pragma once

#include "frame/net/Replies.h"
#include "invoicing/Invoice.h"

#include <QByteArray>

#include <optional>

// How the invoicing replies are read, one function per call. The data source
// reads its replies through these and nothing else, and so do the fuzzing
// targets, so that what is fuzzed is what the application runs.
namespace invoicereplies {

ApiResult<InvoiceCreationResult> creation(const ApiReply &reply);
// A reply that says plainly that it failed carries the back-end's messages;
// any other 2xx reply is read for its data.
ApiResult<InvoiceFile> invoiceFile(const ApiReply &reply);
ApiResult<CareSheetFile> careSheet(const ApiReply &reply);
ApiResult<PaymentResult> payment(const ApiReply &reply);
PagedApiResult<InvoiceListItem> invoicePage(const ApiReply &reply);

} // namespace invoicereplies

// The PDF in a reply, decoded strictly; nullopt when it is not standard Base64.
std::optional<QByteArray> decodePdfContent(const QString &base64);
