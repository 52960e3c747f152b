#include "patients/vaccination/VaccinationReplies.h"

#include "frame/net/WriteOutcome.h"

#include <nlohmann/json.hpp>

namespace {

// The copy form: "code" and "messages" always; "data" read only on success,
// else the operation's own empty value.
template<typename T, typename Parse>
ApiResult<T> readVaccinationReply(const ApiReply &reply, Parse parse, std::optional<T> whenRefused)
{
    ApiResult<T> result = replies::envelopeCopy<T>(reply, parse);
    if (!result.succeeded)
        result.data = std::move(whenRefused);
    return result;
}

} // namespace

namespace vaccinationreplies {

ApiResult<int> savedInjection(const ApiReply &reply)
{
    // A creation or an update answers the injection's identifier; 0 or -1
    // names none, so nothing was saved, whichever of the two it was.
    return writeoutcome::newIdOutcome(writeoutcome::envelopeCopyOf<int>(reply), reply.body,
                                      QStringLiteral("L'injection n'a pas été enregistrée."));
}

ApiResult<QList<VaccineInjection>> injections(const ApiReply &reply)
{
    return readVaccinationReply<QList<VaccineInjection>>(
        reply, [](const Json &data) { return replies::list<VaccineInjection>(data, &VaccineInjection::fromJson); },
        QList<VaccineInjection>());
}

ApiResult<bool> deletion(const ApiReply &reply)
{
    // A "data" other than true says that nothing was deleted.
    ApiResult<bool> outcome = writeoutcome::flagOutcome(writeoutcome::envelopeCopyOf<bool>(reply), reply.body,
                                                        QStringLiteral("L'injection n'a pas été supprimée."));
    if (!outcome.succeeded)
        outcome.data = false;
    return outcome;
}

ApiResult<QList<Vaccine>> vaccines(const ApiReply &reply)
{
    return readVaccinationReply<QList<Vaccine>>(
        reply, [](const Json &data) { return replies::list<Vaccine>(data, &Vaccine::fromJson); }, QList<Vaccine>());
}

} // namespace vaccinationreplies
