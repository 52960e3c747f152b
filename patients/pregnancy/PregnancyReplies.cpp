/*
 * Reads the reply to a save in two steps: a refusal leaves by exception, and only a body that got
 * past it is searched for the id.
 */
#include "patients/pregnancy/PregnancyReplies.h"

#include "frame/net/WriteOutcome.h"

namespace pregnancyreplies {

ApiResult<int> saved(const ApiReply &reply)
{
    const Json &body = writeoutcome::raiseUnlessSucceeded(reply, replies::RaiseJoin::Comma);
    return writeoutcome::newIdOutcome(ApiResult<int>::success(), body,
                                      QStringLiteral("Le suivi de grossesse n'a pas été enregistré."));
}

} // namespace pregnancyreplies
