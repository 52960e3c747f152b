/*
 * Turns the back-end's replies to the PDF requests into results, by the shared envelope reader or
 * by the HTTP status.
 */
#include "consultations/printing/PdfReplies.h"

#include "frame/net/Replies.h"

#include <nlohmann/json.hpp>

namespace pdfreplies {

ApiResult<GeneratedPdf> consultationDocument(const ApiReply &reply)
{
    return replies::envelope<GeneratedPdf>(reply, &GeneratedPdf::fromJson);
}

ApiResult<GeneratedPdf> prescription(const ApiReply &reply)
{
    // Checked before the status, so a body that is not an object raises whatever the status.
    const Json &body = json::requireObject(reply.body);
    if (reply.status == 200)
        return ApiResult<GeneratedPdf>::success(GeneratedPdf::fromJson(json::require(body, "data")));
    // A missing "message" still gives a failure, with an empty text.
    return ApiResult<GeneratedPdf>::failure(json::optionalString(body, "message").value_or(QString()));
}

} // namespace pdfreplies
