#pragma once

#include "standin/Practice.h"

#include <QDate>

namespace standin {

// What the dashboard's one request answers, read from the rest of the
// practice: the agenda's appointments of the two weeks from today (the
// agenda's today), the totals of the month's invoices in whole dirhams, and
// the to-do notes of the records of the patients expected.
class DashboardStore
{
public:
    explicit DashboardStore(Practice &practice);

    // A month in which nothing was invoiced yet: every total is 0.
    bool monthWithoutInvoices = false;

    // `user` is who asks: a practitioner sees the appointments of their own agenda.
    OrderedJson dashboardJson(const User *user = nullptr) const;

    static constexpr size_t maximumTodos = 8;

private:
    Practice &m_practice;
};

} // namespace standin
