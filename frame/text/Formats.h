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

// An amount as every screen shows it: two decimals after a French comma,
// thousands grouped ("150,00", "1 250,50"). Never a value that is sent.
QString formatAmount(double amount);

// Milliseconds since the epoch followed by a random number below 1000. Never
// the same text twice in one run.
QString generateLocalId();
