#pragma once

#include "standin/Practice.h"

#include <QDate>

namespace standin {

// What the dashboard's one request answers: the appointments of the two
// weeks from today (the agenda's today), the month's invoice totals and the
// to-do notes with their patients.
class DashboardStore
{
public:
    explicit DashboardStore(Practice &practice);

    // A month in which nothing was invoiced yet: every total is 0.
    bool monthWithoutInvoices = false;

    OrderedJson dashboardJson() const;

private:
    Practice &m_practice;
};

} // namespace standin
