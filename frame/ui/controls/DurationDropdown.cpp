/*
 * Wraps a dropdown whose items are computed from the current value, so that this value can be
 * shown even when it is not a regular step. Construction and setValue() both rebuild the items
 * through the same path, and a choice goes back to the owner as minutes.
 */
#include "frame/ui/controls/DurationDropdown.h"

#include "frame/ui/controls/AppDropdown.h"

#include <QVBoxLayout>

#include <algorithm>

namespace {

QList<DropdownItem> itemsFor(int value)
{
    QList<DropdownItem> items;
    for (int minutes : DurationDropdown::choices(value))
        items.append(DropdownItem{minutes, DurationDropdown::label(minutes), true});
    return items;
}

} // namespace

DurationDropdown::DurationDropdown(int value, std::function<void(int)> onChanged, QWidget *parent)
    : QWidget(parent)
    , m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("durationDropdown"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_dropdown = new AppDropdown(QStringLiteral("Durée"), itemsFor(value), value, [this](const QVariant &chosen) {
        // Without the validity check, an empty choice would be reported as 0 minutes.
        if (chosen.isValid() && m_onChanged)
            m_onChanged(chosen.toInt());
    }, this);
    layout->addWidget(m_dropdown);
}

void DurationDropdown::setValue(int minutes)
{
    // The list is rebuilt for the new value, so an irregular entry added for the previous one
    // disappears.
    m_dropdown->setItems(itemsFor(minutes), minutes);
}

int DurationDropdown::value() const
{
    return m_dropdown->value().toInt();
}

QList<int> DurationDropdown::choices(int value)
{
    QList<int> result;
    for (int m = 10; m <= 60; m += 5)
        result.append(m);
    for (int m = 75; m <= 240; m += 15)
        result.append(m);
    if (!result.contains(value)) {
        // A value of 65 is appended after 240, and the sort then moves it between 60 and 75.
        result.append(value);
        std::sort(result.begin(), result.end());
    }
    return result;
}

QString DurationDropdown::label(int minutes)
{
    if (minutes < 60)
        return QStringLiteral("%1\u00a0min").arg(minutes);
    if (minutes % 60 == 0)
        return QStringLiteral("%1h").arg(minutes / 60);
    // Pads the minutes to two digits: 65 gives 1h05, not 1h5.
    return QStringLiteral("%1h%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}
