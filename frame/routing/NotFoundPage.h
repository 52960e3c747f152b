#pragma once

#include <QWidget>

// A location that matches no route, or one refused to the user: the page
// frame with "La page "<location>" n'existe pas." and a way home.
class NotFoundPage : public QWidget
{
    Q_OBJECT

public:
    explicit NotFoundPage(const QString &location, QWidget *parent = nullptr);
};

// "/profile": a plain page with a back button and an unbound form of ten fields.
class ProfilePage : public QWidget
{
    Q_OBJECT

public:
    explicit ProfilePage(QWidget *parent = nullptr);
};
