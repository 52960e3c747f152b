#pragma once

#include <QObject>

class QCoreApplication;
class QWidget;

// The mouse wheel belongs to the form the user scrolls. A drop-down never
// takes it, focused or not: after a choice made with the mouse, the pointer
// rests on the control just chosen while the user scrolls on. A control whose
// number, date, time or tab the wheel steps (a spin box, a date or time
// picker, a slider, a tab bar) takes it only while it holds the focus. A
// calendar never turns its month by it. Otherwise the wheel goes on to what
// holds the control, and the wheel alone never gives such a control the
// focus. Installed once on the application, it serves every control, those
// made later included.
class WheelGuard : public QObject
{
    Q_OBJECT

public:
    // Once per application; later calls change nothing.
    static void install(QCoreApplication &application);
    static bool isInstalled();

    enum class Rule
    {
        free,         // the wheel is its own (a scroll bar, a list, a text)
        whileFocused, // it steps the value only while the control holds the focus
        never,        // it never changes the value: it always goes on
    };
    // What the wheel may do over `object`, a control or a part of one.
    static Rule ruleFor(const QObject *object);
    // A control of a kind whose value the wheel changes; a scroll bar is not one.
    static bool isGuarded(const QObject *object) { return ruleFor(object) != Rule::free; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
