// The consultation as its data source reads it: the whole consultation with
// every document it carries, the identifier of a save and the subjects the
// subject field suggests.
#include "consultations/Consultation.h"
#include "frame/net/Replies.h"
#include "tests/fuzz/FuzzTarget.h"

using fuzz::attempt;

VELMOR_FUZZ_TARGET(consultation)
{
    const std::optional<Json> value = fuzz::parsed(input);
    if (!value)
        return;
    const ApiReply reply{200, *value};
    // "succeeded" must be a boolean in these replies.
    attempt([&] {
        const Json &body = json::requireObject(reply.body);
        if (json::requireBool(body, "succeeded"))
            (void)Consultation::fromJson(json::require(body, "data"));
        else
            (void)replies::messagesOf(body);
    });
    attempt([&] {
        const Json &body = json::requireObject(reply.body);
        if (json::requireBool(body, "succeeded"))
            (void)json::requireInt(body, "data");
        else
            (void)replies::messagesOf(body);
    });
    attempt([&] {
        const Json &body = json::requireObject(reply.body);
        auto data = body.find("data");
        if (data != body.end() && data->is_array())
            for (const Json &item : *data)
                (void)json::toString(item, "data");
    });
    for (const Json *shape : fuzz::shapesOf(*value))
        attempt([&] { (void)Consultation::fromJson(*shape); });
}
