/*
 * Numbers new panels from 1 upward, because serial 0 marks the empty one.
 */
#include "patients/record/RecordPanel.h"


namespace {

quint64 nextSerial()
{
    static quint64 serial = 0;
    return ++serial;
}

} // namespace

RecordPanel RecordPanel::make(const QString &kind, std::function<QWidget *()> build)
{
    return RecordPanel{kind, nextSerial(), std::move(build)};
}
