#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class AppDropdown;

// "Durée": a duration in minutes, from 10 to 60 by 5 and from 75 to 240 by 15,
// plus the current value when it is none of those.
class DurationDropdown : public QWidget
{
    Q_OBJECT

public:
    DurationDropdown(int value, std::function<void(int)> onChanged, QWidget *parent = nullptr);

    void setValue(int minutes);
    int value() const;
    AppDropdown *dropdown() const { return m_dropdown; }

    // The choices offered for a current value, ascending.
    static QList<int> choices(int value);
    // 45min, 2h, 1h05.
    static QString label(int minutes);

private:
    AppDropdown *m_dropdown;
    std::function<void(int)> m_onChanged;
};
