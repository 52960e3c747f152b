// The templates of the administration: the document templates, the
// prescription templates a search finds, and the boolean of a change.
#include "prescriptions/templates/DocumentTemplate.h"
#include "frame/net/Replies.h"
#include "frame/ui/controls/PrescriptionTemplate.h"
#include "tests/fuzz/FuzzTarget.h"

using fuzz::attempt;

namespace {

// Only "succeeded": false refuses.
bool refused(const Json &body)
{
    const auto it = body.find("succeeded");
    return it != body.end() && it->is_boolean() && !it->get<bool>();
}

template<typename Parse>
void unlessRefused(const ApiReply &reply, Parse parse)
{
    const Json &body = json::requireObject(reply.body);
    if (refused(body))
        (void)replies::messagesOf(body);
    else
        (void)parse(json::require(body, "data"));
}

} // namespace

VELMOR_FUZZ_TARGET(templates)
{
    const std::optional<Json> value = fuzz::parsed(input);
    if (!value)
        return;
    const ApiReply reply{200, *value};
    attempt([&] {
        unlessRefused(reply, [](const Json &data) { return replies::list<DocumentTemplate>(data, DocumentTemplate::fromJson); });
    });
    attempt([&] {
        unlessRefused(reply, [](const Json &data) {
            return replies::list<PrescriptionTemplate>(data, PrescriptionTemplate::fromJson);
        });
    });
    attempt([&] {
        unlessRefused(reply, [](const Json &data) {
            if (!data.is_boolean())
                throw JsonError(QStringLiteral("not a boolean"));
            return data.get<bool>();
        });
    });
    for (const Json *shape : fuzz::shapesOf(*value)) {
        attempt([&] { (void)DocumentTemplate::fromJson(*shape); });
        attempt([&] { (void)PrescriptionTemplate::fromJson(*shape); });
    }
}
