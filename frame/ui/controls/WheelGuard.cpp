#include "frame/ui/controls/WheelGuard.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>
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

WheelGuard::Rule WheelGuard::ruleFor(const QObject *object)
{
    if (!object || !object->isWidgetType() || qobject_cast<const QScrollBar *>(object))
        return Rule::free;
    // A calendar's month turns under the wheel in its day grid, its viewport
    // and its year box alike: every part of it passes the wheel on.
    for (const QObject *o = object; o; o = o->parent()) {
        if (qobject_cast<const QCalendarWidget *>(o))
            return Rule::never;
        if (static_cast<const QWidget *>(o)->isWindow())
            break;
    }
    if (qobject_cast<const QComboBox *>(object))
        return Rule::never;
    if (qobject_cast<const QAbstractSpinBox *>(object) || qobject_cast<const QAbstractSlider *>(object)
        || qobject_cast<const QTabBar *>(object))
        return Rule::whileFocused;
    return Rule::free;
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
    case QEvent::Wheel: {
        const Rule rule = ruleFor(watched);
        if (rule == Rule::never || (rule == Rule::whileFocused && !holdsFocus(static_cast<QWidget *>(watched)))) {
            // Left unhandled, the wheel travels on to the control's parents,
            // up to the scroll area that holds the form.
            event->ignore();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
