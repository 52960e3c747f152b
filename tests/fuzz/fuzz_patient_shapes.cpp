// The patient as the back-end sends it: the details of the record (with the
// pregnancy it carries), the short patient of searches, a row of the list
// and a country.
#include "frame/net/Replies.h"
#include "patients/Country.h"
#include "patients/PatientDetails.h"
#include "patients/PatientListItem.h"
#include "patients/PatientLite.h"
#include "patients/pregnancy/Pregnancy.h"
#include "tests/fuzz/FuzzTarget.h"

using fuzz::attempt;

VELMOR_FUZZ_TARGET(patient_shapes)
{
    Json value;
    try {
        value = json::parse(input);
    } catch (const JsonError &) {
        return;
    }
    const ApiReply reply{200, value};
    attempt([&] {
        const ApiResult<PatientDetails> result = replies::envelopeCopy<PatientDetails>(reply, PatientDetails::fromJson);
        // The record reads the pregnancy the details carry.
        if (result.data && result.data->pregnancy)
            (void)Pregnancy::fromJson(*result.data->pregnancy);
    });
    // Each shape on its own, as the object itself or as the reply's "data".
    const Json *data = value.is_object() && value.contains("data") ? &value["data"] : &value;
    for (const Json *shape : {static_cast<const Json *>(&value), data}) {
        attempt([&] { (void)PatientDetails::fromJson(*shape); });
        attempt([&] { (void)Pregnancy::fromJson(*shape); });
        attempt([&] { (void)PatientLite::fromJson(*shape); });
        attempt([&] { (void)PatientListItem::fromJson(*shape); });
        attempt([&] { (void)Country::fromJson(*shape); });
        attempt([&] { (void)replies::list<PatientLite>(*shape, PatientLite::fromJson); });
    }
}
