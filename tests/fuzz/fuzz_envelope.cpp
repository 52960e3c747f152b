// The result forms every data source reads its reply with, over values of
// each kind the features parse from "data".
#include "frame/net/Replies.h"
#include "tests/fuzz/FuzzTarget.h"

using fuzz::attempt;

// Parses the input once into a reply body and passes that same reply to each result form, paired
// with small readers for an int, a 64-bit identifier, a list of texts and a raw tree. Input that
// is not JSON ends the run before any form is tried. The reply is shared and its status changes on
// the way, so the order of the calls decides which status a form sees.
VELMOR_FUZZ_TARGET(envelope)
{
    ApiReply reply;
    try {
        reply.body = json::parse(input);
    } catch (const JsonError &) {
        return;
    }
    // What the features do with a reply's trees: copy them and write them out.
    const Json copy = reply.body;
    (void)copy.dump();

    const auto asInt = [](const Json &data) { return json::toInt(data, "data"); };
    const auto asId = [](const Json &data) { return json::toInt64(data, "data"); };
    const auto asTexts = [](const Json &data) {
        return replies::list<QString>(data, [](const Json &item) { return json::toString(item, "data"); });
    };
    const auto asTree = [](const Json &data) { return Json(data); };

    attempt([&] { (void)replies::envelope<int>(reply, asInt); });
    attempt([&] { (void)replies::envelope<QList<QString>>(reply, asTexts); });
    attempt([&] { (void)replies::envelopeCopy<qint64>(reply, asId); });
    attempt([&] { (void)replies::envelopeCopy<Json>(reply, asTree); });
    // Two statuses with three failure forms make six calls of byStatus on one body.
    for (const int status : {200, 201}) {
        reply.status = status;
        for (const auto failure : {replies::StatusFailure::WithMessageAndData, replies::StatusFailure::Empty,
                                   replies::StatusFailure::WithMessages})
            attempt([&] { (void)replies::byStatus<QList<QString>>(reply, asTexts, failure); });
    }
    // The loop leaves the status at 201, so this form and those after it read a 201 reply.
    attempt([&] { (void)replies::raising<int>(reply, asInt, replies::RaiseJoin::Comma); });
    attempt([&] { (void)replies::raising<int>(reply, asInt, replies::RaiseJoin::AsList); });
    attempt([&] { (void)replies::dataOnly<qint64>(reply, asId); });
    attempt([&] { (void)replies::paged<int>(reply, asInt); });
    attempt([&] { (void)replies::paged<int>(reply, asInt, false); });
}
