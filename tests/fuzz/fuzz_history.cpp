// The consultation history: its pages of consultations grouped by day and
// the groups a document search finds.
#include "consultations/history/ConsultationHistoryRecords.h"
#include "frame/net/Replies.h"
#include "tests/fuzz/FuzzTarget.h"

using fuzz::attempt;

VELMOR_FUZZ_TARGET(history)
{
    const std::optional<Json> value = fuzz::parsed(input);
    if (!value)
        return;
    const ApiReply reply{200, *value};
    attempt([&] {
        const PagedApiResult<ConsultationHistoryGroup> page =
            replies::paged<ConsultationHistoryGroup>(reply, &ConsultationHistoryGroup::fromJson);
        // The page is appended to what the history already shows, twice over
        // as a reload would.
        ConsultationHistoryGroups shown;
        appendHistoryPage(shown, page.data);
        appendHistoryPage(shown, page.data);
    });
    attempt([&] {
        (void)replies::envelope<ConsultationHistoryGroups>(reply, [](const Json &data) {
            return replies::list<ConsultationHistoryGroup>(data, &ConsultationHistoryGroup::fromJson);
        });
    });
    for (const Json *shape : fuzz::shapesOf(*value)) {
        attempt([&] { (void)ConsultationHistoryGroup::fromJson(*shape); });
        attempt([&] { (void)ConsultationHistoryItem::fromJson(*shape); });
    }
    // A date it cannot read is refused like any other broken value.
    if (value->is_string())
        attempt([&] { (void)ConsultationHistoryItem::readCreatedDate(value->get<QString>()); });
}
