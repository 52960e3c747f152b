#pragma once

#include <QWidget>

// A title and a message around the not-found animation: the page-not-found
// page and the dashboard's empty to-do list.
class InfoMessage : public QWidget
{
    Q_OBJECT

public:
    InfoMessage(const QString &title, const QString &message, QWidget *parent = nullptr);
};

// The empty consultation history.
class EmptyHistoryMessage : public QWidget
{
    Q_OBJECT

public:
    explicit EmptyHistoryMessage(QWidget *parent = nullptr);
};
