#include "patients/record/RecordPanel.h"

#include <QHash>

namespace {

quint64 nextSerial()
{
    static quint64 serial = 0;
    return ++serial;
}

QHash<QString, std::function<QWidget *()>> &factories()
{
    static QHash<QString, std::function<QWidget *()>> map;
    return map;
}

} // namespace

RecordPanel RecordPanel::make(const QString &kind, std::function<QWidget *()> build)
{
    return RecordPanel{kind, nextSerial(), std::move(build)};
}

namespace recordPanels {

void registerKind(const QString &kind, std::function<QWidget *()> factory)
{
    factories().insert(kind, std::move(factory));
}

QWidget *build(const RecordPanel &panel)
{
    if (panel.build)
        return panel.build();
    auto it = factories().constFind(panel.kind);
    return it == factories().constEnd() ? nullptr : (*it)();
}

} // namespace recordPanels
