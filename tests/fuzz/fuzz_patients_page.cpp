// A page of the patients list: the six paging keys and the rows.
#include "frame/net/Replies.h"
#include "patients/PatientListItem.h"
#include "tests/fuzz/FuzzTarget.h"

#include <stdexcept>

VELMOR_FUZZ_TARGET(patients_page)
{
    fuzz::attempt([&] {
        const ApiReply reply{200, json::parse(input)};
        const PagedApiResult<PatientListItem> page = replies::paged<PatientListItem>(reply, PatientListItem::fromJson);
        if (!page.succeeded && !page.data.isEmpty())
            throw std::logic_error("rows read from a refused page");
    });
}
