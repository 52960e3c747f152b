#include "invoicing/InvoiceReplies.h"

#include "frame/net/WriteOutcome.h"

#include <nlohmann/json.hpp>

namespace {

// Only a "succeeded" that is exactly false is a refusal here.
template<typename T>
ApiResult<T> unlessRefused(const ApiReply &reply)
{
    const Json &body = json::requireObject(reply.body);
    auto it = body.find("succeeded");
    if (it != body.end() && it->is_boolean() && !it->get<bool>())
        return ApiResult<T>::failureWithMessages(replies::messagesOf(body));
    return ApiResult<T>::success();
}

template<typename T, typename Parse>
ApiResult<T> dataOrRefusal(const ApiReply &reply, Parse parse)
{
    ApiResult<T> result = unlessRefused<T>(reply);
    if (!result.succeeded)
        return result;
    return replies::dataOnly<T>(reply, parse);
}

} // namespace

namespace invoicereplies {

ApiResult<InvoiceCreationResult> creation(const ApiReply &reply)
{
    // An invoice numbered 0 is none, and so is no invoice at all: the
    // back-end created nothing.
    return writeoutcome::recordOutcome(
        writeoutcome::envelopeOf<InvoiceCreationResult>(reply), reply.body, InvoiceCreationResult::fromJson,
        [](const InvoiceCreationResult &created) { return created.invoiceId; },
        QStringLiteral("La facture n'a pas été créée\u00a0: le serveur n'a rien enregistré."));
}

ApiResult<InvoiceFile> invoiceFile(const ApiReply &reply)
{
    return dataOrRefusal<InvoiceFile>(reply, InvoiceFile::fromJson);
}

ApiResult<CareSheetFile> careSheet(const ApiReply &reply)
{
    return dataOrRefusal<CareSheetFile>(reply, CareSheetFile::fromJson);
}

ApiResult<PaymentResult> payment(const ApiReply &reply)
{
    // A payment is told by the invoice it went to; 0 names none, and so
    // does no invoice at all.
    return writeoutcome::recordOutcome(
        unlessRefused<PaymentResult>(reply), reply.body, PaymentResult::fromJson,
        [](const PaymentResult &paid) { return paid.invoiceId; },
        QStringLiteral("Le paiement n'a pas été enregistré\u00a0: le serveur n'a rien enregistré."));
}

PagedApiResult<InvoiceListItem> invoicePage(const ApiReply &reply)
{
    return replies::paged<InvoiceListItem>(reply, InvoiceListItem::fromJson, false);
}

} // namespace invoicereplies

std::optional<QByteArray> decodePdfContent(const QString &base64)
{
    const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Strict: every character of the standard alphabet, padding where due.
    if (!decoded || base64.isEmpty() || base64.size() % 4 != 0 || decoded.decoded.isEmpty())
        return std::nullopt;
    for (QChar c : base64)
        if (c.unicode() > 127)
            return std::nullopt;
    return decoded.decoded;
}
