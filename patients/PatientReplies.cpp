#include "patients/PatientReplies.h"

#include "frame/net/WriteOutcome.h"

namespace {

// "data" not true is a refusal told in `notDone`; a refusal's data is the
// `succeeded` value itself.
ApiResult<bool> flagChange(const ApiReply &reply, const QString &notDone)
{
    ApiResult<bool> result = writeoutcome::flagOutcome(writeoutcome::envelopeCopyOf<bool>(reply), reply.body, notDone);
    result.data = result.succeeded;
    return result;
}

} // namespace

namespace patientreplies {

ApiResult<int> creation(const ApiReply &reply)
{
    // No patient has the identifier 0, and a creation that names none made none.
    return writeoutcome::newIdOutcome(writeoutcome::envelopeCopyOf<int>(reply), reply.body,
                                      QStringLiteral("Le patient n'a pas été créé."));
}

ApiResult<bool> saving(const ApiReply &reply)
{
    return flagChange(reply, QStringLiteral("Le patient n'a pas été enregistré."));
}

ApiResult<bool> archiving(const ApiReply &reply)
{
    return flagChange(reply, QStringLiteral("Le patient n'a pas été archivé."));
}

ApiResult<bool> lifestyleSaving(const ApiReply &reply)
{
    return flagChange(reply, QStringLiteral("Le mode de vie n'a pas été enregistré."));
}

} // namespace patientreplies
