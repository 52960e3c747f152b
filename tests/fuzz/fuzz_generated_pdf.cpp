// The PDFs the back-end renders: a consultation document's (envelope form)
// and a prescription's (HTTP 200, else its "message"), their Base64 decoded.
#include "consultations/printing/PdfReplies.h"
#include "tests/fuzz/FuzzTarget.h"

using fuzz::attempt;

VELMOR_FUZZ_TARGET(generated_pdf)
{
    const std::optional<Json> value = fuzz::parsed(input);
    if (!value)
        return;
    for (const ApiReply &reply : fuzz::repliesOf(*value)) {
        for (auto read : {&pdfreplies::consultationDocument, &pdfreplies::prescription}) {
            attempt([&] {
                const ApiResult<GeneratedPdf> result = read(reply);
                if (result.data)
                    (void)result.data->bytes();
            });
        }
    }
    for (const Json *shape : fuzz::shapesOf(*value))
        attempt([&] { (void)GeneratedPdf::fromJson(*shape).bytes(); });
}
