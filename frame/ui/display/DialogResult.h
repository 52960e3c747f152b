#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QObject>

// What a dialog finished with. A dialog destroyed before it finished (its
// window closed under it) counts as rejected, on the next turn of the event
// loop: whoever awaits it is resumed once the destruction is over, instead of
// waiting for ever.
QCoro::Task<int> dialogResult(QDialog *dialog);

namespace dialogresult {

class Watch : public QObject
{
    Q_OBJECT

public:
    explicit Watch(QDialog *dialog);

Q_SIGNALS:
    void ended(int result);
};

} // namespace dialogresult
