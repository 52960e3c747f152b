// The dashboard's one reply, and what the dashboard shows of it: the totals in
// dirhams and the colour of each appointment.
#include "patients/dashboard/DashboardReplies.h"
#include "tests/fuzz/FuzzTarget.h"

using fuzz::attempt;

namespace {

// Builds a 200 reply from the parsed input, runs the dashboard's reader on it and formats the
// amounts and colours of what it yields. The shapes drawn from the same value are then parsed
// directly, so the smaller types are also reached without a well-formed reply around them.
void show(const DashboardData &data)
{
    (void)formatDirhams(data.invoiceDto.totalAmount);
    (void)formatDirhams(data.invoiceDto.totalPaidAmount);
    (void)formatDirhams(data.invoiceDto.totalRemainingAmount);
    for (const PaymentStatusTotal &total : data.invoiceDto.paymentStatuses) {
        (void)formatDirhams(total.totalAmount);
        (void)formatDirhams(total.totalPaidAmount);
    }
    for (const DashboardAppointment &appointment : data.appointments)
        (void)appointment.color();
}

} // namespace

VELMOR_FUZZ_TARGET(dashboard)
{
    const std::optional<Json> value = fuzz::parsed(input);
    if (!value)
        return;
    attempt([&] {
        const ApiResult<DashboardData> result = dashboardreplies::dashboard(ApiReply{200, *value});
        if (result.data)
            show(*result.data);
    });
    for (const Json *shape : fuzz::shapesOf(*value)) {
        attempt([&] { show(DashboardData::fromJson(*shape)); });
        attempt([&] { (void)DashboardAppointment::fromJson(*shape).color(); });
        attempt([&] { (void)PaymentStatusTotal::fromJson(*shape); });
        attempt([&] { (void)DashboardTodoTask::fromJson(*shape); });
    }
    // Runs outside attempt, so an exception from the colour lookup leaves the target and the
    // replay test fails it as escaped.
    if (value->is_string())
        (void)dashboardColor(value->get<QString>());
}
