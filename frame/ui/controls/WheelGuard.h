#pragma once

#include <QObject>

class QCoreApplication;
class QWidget;

// The mouse wheel belongs to the control the user is working in. A control
// whose value the wheel would change (a drop-down, a spin box, a date or time
// picker, a slider) takes it only once it has been given focus; otherwise the
// wheel goes on to what holds it, so a form scrolled over its fields keeps
// their values. The wheel alone never gives such a control the focus.
// Installed once on the application, it serves every control, those made
// later included.
class WheelGuard : public QObject
{
    Q_OBJECT

public:
    // Once per application; later calls change nothing.
    static void install(QCoreApplication &application);
    static bool isInstalled();

    // A control of a kind whose value the wheel changes; a scroll bar is not one.
    static bool isGuarded(const QObject *object);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
