#include "frame/ui/controls/WheelGuard.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

QPointer<WheelGuard> &installed()
{
    static QPointer<WheelGuard> guard;
    return guard;
}

bool holdsFocus(const QWidget *control)
{
    const QWidget *focused = QApplication::focusWidget();
    return focused && (focused == control || control->isAncestorOf(focused));
}

} // namespace

void WheelGuard::install(QCoreApplication &application)
{
    if (installed())
        return;
    auto *guard = new WheelGuard(&application);
    application.installEventFilter(guard);
    installed() = guard;
}

bool WheelGuard::isInstalled()
{
    return !installed().isNull();
}

bool WheelGuard::isGuarded(const QObject *object)
{
    if (qobject_cast<const QScrollBar *>(object))
        return false;
    return qobject_cast<const QComboBox *>(object) || qobject_cast<const QAbstractSpinBox *>(object)
        || qobject_cast<const QAbstractSlider *>(object);
}

bool WheelGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Polish:
        // Qt hands the focus to a control of wheel focus as the wheel passes
        // over it, before any filter hears of the wheel: such a control keeps
        // every other way to the focus (click, tab) but that one.
        if (isGuarded(watched)) {
            auto *control = static_cast<QWidget *>(watched);
            if ((control->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
                control->setFocusPolicy(Qt::StrongFocus);
        }
        break;
    case QEvent::Wheel:
        if (isGuarded(watched) && !holdsFocus(static_cast<QWidget *>(watched))) {
            // Left unhandled, the wheel travels on to the control's parents,
            // up to the scroll area that holds the form.
            event->ignore();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
