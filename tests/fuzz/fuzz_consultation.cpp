// The consultation, each reply read by the very function its data source
// reads it with: the whole consultation with every document it carries, the
// identifier of a save and the subjects the subject field suggests.
#include "consultations/Consultation.h"
#include "consultations/ConsultationReplies.h"
#include "frame/net/Replies.h"
#include "tests/fuzz/FuzzTarget.h"

using fuzz::attempt;

VELMOR_FUZZ_TARGET(consultation)
{
    const std::optional<Json> value = fuzz::parsed(input);
    if (!value)
        return;
    const ApiReply reply{200, *value};
    attempt([&] { (void)consultationreplies::consultation(reply); });
    attempt([&] { (void)consultationreplies::saved(reply, QStringLiteral("rien")); });
    attempt([&] { (void)consultationreplies::subjects(reply); });
    for (const Json *shape : fuzz::shapesOf(*value))
        attempt([&] { (void)Consultation::fromJson(*shape); });
}
