/*
 * Turns the end of a dialog, finished or destroyed, into one signal that a coroutine can await for
 * the result code.
 */
#include "frame/ui/display/DialogResult.h"

#include <QCoro/QCoroSignal>

namespace dialogresult {

Watch::Watch(QDialog *dialog)
{
    connect(dialog, &QDialog::finished, this, [this](int result) { Q_EMIT ended(result); });
    connect(dialog, &QObject::destroyed, this, [this] { Q_EMIT ended(QDialog::Rejected); }, Qt::QueuedConnection);
}

} // namespace dialogresult

QCoro::Task<int> dialogResult(QDialog *dialog)
{
    if (!dialog)
        co_return QDialog::Rejected;
    // Lives in the coroutine frame, so its connections last as long as the wait.
    dialogresult::Watch watch(dialog);
    const int result = co_await qCoro(&watch, &dialogresult::Watch::ended);
    co_return result;
}
