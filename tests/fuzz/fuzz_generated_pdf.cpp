// The PDFs the back-end renders: a consultation document's (envelope form)
// and a prescription's (HTTP 200, else its "message"), their Base64 decoded.
#include "consultations/printing/GeneratedPdf.h"
#include "frame/net/Replies.h"
#include "tests/fuzz/FuzzTarget.h"

using fuzz::attempt;

VELMOR_FUZZ_TARGET(generated_pdf)
{
    const std::optional<Json> value = fuzz::parsed(input);
    if (!value)
        return;
    for (const ApiReply &reply : fuzz::repliesOf(*value)) {
        attempt([&] {
            const ApiResult<GeneratedPdf> result = replies::envelope<GeneratedPdf>(reply, &GeneratedPdf::fromJson);
            if (result.data)
                (void)result.data->bytes();
        });
        attempt([&] {
            const Json &body = json::requireObject(reply.body);
            if (reply.status == 200)
                (void)GeneratedPdf::fromJson(json::require(body, "data")).bytes();
            else
                (void)json::optionalString(body, "message");
        });
    }
    for (const Json *shape : fuzz::shapesOf(*value))
        attempt([&] { (void)GeneratedPdf::fromJson(*shape).bytes(); });
}
