// The templates of the administration: the document templates, the
// prescription templates a search finds, and the outcome of a creation, a
// change or a deletion, each read by the very function its data source reads
// it with.
#include "prescriptions/templates/DocumentTemplate.h"
#include "prescriptions/templates/TemplateReplies.h"
#include "frame/net/Replies.h"
#include "frame/ui/controls/PrescriptionTemplate.h"
#include "tests/fuzz/FuzzTarget.h"

using fuzz::attempt;

VELMOR_FUZZ_TARGET(templates)
{
    const std::optional<Json> value = fuzz::parsed(input);
    if (!value)
        return;
    const ApiReply reply{200, *value};
    attempt([&] { (void)templatereplies::documentTemplates(reply); });
    attempt([&] { (void)templatereplies::search(reply); });
    attempt([&] { (void)templatereplies::creation(reply); });
    attempt([&] { (void)templatereplies::update(reply); });
    attempt([&] { (void)templatereplies::deletion(reply); });
    for (const Json *shape : fuzz::shapesOf(*value)) {
        attempt([&] { (void)DocumentTemplate::fromJson(*shape); });
        attempt([&] { (void)PrescriptionTemplate::fromJson(*shape); });
    }
}
