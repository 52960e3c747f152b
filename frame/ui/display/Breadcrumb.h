#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;

// The path of the current page, first level to current, wrapping when the
// width runs out; the last item bold, a chevron after every other one.
class Breadcrumb : public QWidget
{
    Q_OBJECT

public:
    explicit Breadcrumb(const QStringList &items, QWidget *parent = nullptr);

    QList<QLabel *> itemLabels() const { return m_items; }
    int chevronCount() const { return m_chevrons; }

private:
    QList<QLabel *> m_items;
    int m_chevrons = 0;
};

// The application's logo, 80 px high with 8 px around it.
class AppLogo : public QWidget
{
    Q_OBJECT

public:
    explicit AppLogo(QWidget *parent = nullptr);
};

// The grey placeholder shown while data loads: rounded, with a lighter band across the middle.
QWidget *skeletonBox(double width, double height = 16, QWidget *parent = nullptr);
