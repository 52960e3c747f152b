// The assistant's replies, and what the screens make of their text: plain
// text for the clipboard and HTML for a rich-text field.
#include "consultations/assistant/AssistantReply.h"
#include "consultations/assistant/AssistantText.h"
#include "tests/fuzz/FuzzTarget.h"

using fuzz::attempt;

VELMOR_FUZZ_TARGET(assistant)
{
    fuzz::ensureGuiApplication();
    const std::optional<Json> value = fuzz::parsed(input);
    if (!value)
        return;
    for (const ApiReply &reply : fuzz::repliesOf(*value, {200})) {
        attempt([&] {
            const ApiResult<QString> result = readAssistantReply(reply);
            if (result.data) {
                (void)markdownToPlainText(*result.data);
                (void)markdownToHtml(*result.data);
            }
        });
    }
}
