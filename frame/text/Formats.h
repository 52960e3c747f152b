#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The one set of date formats of the application.
QString formatDate(const QDate &date);       // "dd/MM/yyyy"
QString formatDate(const QDateTime &dateTime);
QString formatTime(const QDateTime &dateTime); // "HH:mm"
QString formatTime(const QTime &time);
QString formatIsoDate(const QDate &date);    // year as is, "-MM-dd"
QString formatIsoDate(const QDateTime &dateTime);

// A number as every screen shows it: a French decimal comma and thousands
// grouped by a narrow no-break space (U+202F): "27,10", "1 250,5". Never a
// value that is sent.
QString formatNumber(double value, int decimals);
// Whole digits grouped the same way: "1 000 000".
QString formatWhole(qint64 value);
// A decimal as the back-end writes it ("72.5", "-0.82") as the screens show
// it ("72,5"), its decimals as written; a text that is no such number, as it stands.
QString formatDecimalText(const QString &text);

// An amount as every screen shows it: two decimals after a French comma,
// thousands grouped ("150,00", "1 250,50"). Never a value that is sent.
QString formatAmount(double amount);
// Whole dirhams as an amount, digit for digit ("1 250,00").
QString formatWholeAmount(qint64 amount);

// Milliseconds since the epoch followed by a random number below 1000. Never
// the same text twice in one run.
QString generateLocalId();
