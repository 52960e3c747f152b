// The reply to a dictation's transcription: its text, in the envelope form.
#include "consultations/dictation/TranscriptionReply.h"
#include "tests/fuzz/FuzzTarget.h"

using fuzz::attempt;

VELMOR_FUZZ_TARGET(transcription)
{
    const std::optional<Json> value = fuzz::parsed(input);
    if (!value)
        return;
    for (const ApiReply &reply : fuzz::repliesOf(*value))
        attempt([&] { (void)transcriptionreply::transcription(reply); });
}
