#pragma once

// What a screen reader and a keyboard user meet on a screen, read from the
// in-process accessible tree (the interfaces VoiceOver and Orca are given):
// every control a user acts on has a name and is in the tree, a field in a
// labelled box is labelled by that label, a view that paints clickable items
// exposes them, and Tab reaches every control and never leaves an open panel.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCalendarWidget>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSet>
#include <QSlider>
#include <QStringList>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QWidget>

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

namespace accesscheck {

inline QString className(const QObject *object)
{
    int status = 0;
    char *demangled = abi::__cxa_demangle(typeid(*object).name(), nullptr, nullptr, &status);
    const QString name = status == 0 && demangled ? QString::fromLatin1(demangled) : QString::fromLatin1(object->metaObject()->className());
    std::free(demangled);
    return name;
}

// One of ours, not one of Qt's.
inline bool ownClass(const QObject *object)
{
    const QString name = className(object);
    return !name.startsWith(QLatin1Char('Q')) || name.startsWith(QLatin1String("Qt"));
}

inline QString describe(QWidget *w)
{
    QString text;
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        text = button->text().isEmpty() ? button->toolTip() : button->text();
    else if (auto *label = qobject_cast<QLabel *>(w))
        text = label->text();
    QStringList path;
    for (QWidget *p = w; p && path.size() < 4; p = p->parentWidget())
        if (!p->objectName().isEmpty())
            path.prepend(p->objectName());
    return QStringLiteral("%1 \"%2\" [%3]").arg(className(w), text.left(40), path.join(QLatin1Char('/')));
}

inline bool shown(QWidget *w, QWidget *top)
{
    if (!w->isVisible() || !w->isEnabled())
        return false;
    // Scrolled out of sight inside its window still counts; a zero-sized one does not.
    if (w->width() <= 0 || w->height() <= 0)
        return false;
    return w == top || top->isAncestorOf(w);
}

inline bool isField(QWidget *w)
{
    if (auto *line = qobject_cast<QLineEdit *>(w))
        return !line->isReadOnly() && !qobject_cast<QComboBox *>(w->parentWidget())
            && !qobject_cast<QAbstractSpinBox *>(w->parentWidget());
    if (auto *area = qobject_cast<QPlainTextEdit *>(w))
        return !area->isReadOnly();
    if (auto *area = qobject_cast<QTextEdit *>(w))
        return !area->isReadOnly();
    return qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w);
}

// A control a user acts on: a button, a field, a drop-down, a slider, tabs,
// or one of our widgets that shows the clicking hand.
inline bool actedOn(QWidget *w)
{
    if (qobject_cast<QScrollBar *>(w) || qobject_cast<QAbstractItemView *>(w))
        return false;
    // Qt's own parts of a control (a field's clear button, a calendar's
    // navigation) are used through the control's keys.
    for (QWidget *p = w; p; p = p->parentWidget()) {
        const QString name = className(p);
        if (name.startsWith(QLatin1String("QLineEditIconButton")) || name.startsWith(QLatin1String("QCalendarWidget"))
            || (p != w && qobject_cast<QCalendarWidget *>(p)))
            return false;
    }
    if (qobject_cast<QAbstractButton *>(w) || isField(w) || qobject_cast<QSlider *>(w) || qobject_cast<QTabBar *>(w))
        return true;
    // Inside a button, a label with the hand is part of the button.
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QAbstractButton *>(p))
            return false;
    if (auto *area = qobject_cast<QAbstractScrollArea *>(w->parentWidget()); area && area->viewport() == w)
        return false;
    const bool plainWidget = ownClass(w) || qstrcmp(w->metaObject()->className(), "QFrame") == 0
        || qstrcmp(w->metaObject()->className(), "QWidget") == 0;
    return plainWidget && !qobject_cast<QLabel *>(w) && !w->isWindow() && w->testAttribute(Qt::WA_SetCursor)
        && w->cursor().shape() == Qt::PointingHandCursor;
}

inline QString labelOf(QWidget *field)
{
    for (QWidget *p = field->parentWidget(); p; p = p->parentWidget()) {
        if (p->objectName() == QLatin1String("fieldBox")) {
            auto *label = p->findChild<QLabel *>(QStringLiteral("fieldLabel"), Qt::FindDirectChildrenOnly);
            return label && !label->isHidden() ? label->text().simplified() : QString();
        }
    }
    return {};
}

inline bool labelledBy(QAccessibleInterface *face, const QString &label)
{
    if (face->text(QAccessible::Name).simplified() == label)
        return true;
    for (const auto &[other, relation] : face->relations(QAccessible::Label))
        if (other && other->text(QAccessible::Name).simplified() == label)
            return true;
    return false;
}

inline void walk(QAccessibleInterface *face, QSet<QObject *> &seen, int depth = 0)
{
    if (!face || !face->isValid() || depth > 60)
        return;
    if (QObject *object = face->object())
        seen.insert(object);
    const int count = face->childCount();
    for (int i = 0; i < count && i < 2000; ++i)
        walk(face->child(i), seen, depth + 1);
}

// A widget that paints what a user clicks: ours, large, with no widgets of
// its own to show it, and following the mouse.
inline bool paintsItems(QWidget *w)
{
    if (!ownClass(w) || w->width() < 160 || w->height() < 100)
        return false;
    if (!(w->hasMouseTracking() || w->testAttribute(Qt::WA_Hover)))
        return false;
    for (QWidget *child : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->isVisible() && !qobject_cast<QScrollBar *>(child))
            return false;
    return true;
}

// Names, labels, the tree and painted views of everything shown in `top`.
inline QStringList faults(QWidget *top)
{
    QStringList found;
    QSet<QObject *> seen;
    walk(QAccessible::queryAccessibleInterface(top), seen);
    const QList<QWidget *> all = top->findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (!shown(w, top))
            continue;
        if (paintsItems(w)) {
            // An empty view that exposes its items has none to show yet.
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
            if (!face || (face->childCount() == 0 && face->role() == QAccessible::Client))
                found << QStringLiteral("a painted view without its items: %1").arg(describe(w));
        }
        if (!actedOn(w))
            continue;
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
        if (!face)
            continue;
        // Out of the tree (a table's cell widget), a control is still read
        // when the keyboard gives it the focus; neither is a control lost.
        if (!seen.contains(w) && !(w->focusPolicy() & Qt::TabFocus)) {
            found << QStringLiteral("neither in the accessible tree nor reached by the keyboard: %1").arg(describe(w));
            continue;
        }
        const QString label = labelOf(w);
        if (isField(w) && !label.isEmpty()) {
            if (!labelledBy(face, label))
                found << QStringLiteral("a field not labelled by \"%1\": %2").arg(label, describe(w));
            continue;
        }
        const bool named = !face->text(QAccessible::Name).trimmed().isEmpty()
            || (qobject_cast<QComboBox *>(w) && !face->relations(QAccessible::Label).isEmpty());
        if (!named)
            found << QStringLiteral("no name: %1").arg(describe(w));
    }
    return found;
}

// Tab from the first control round to it again: every control acted on in
// `top` is reached, and inside an open `panel` Tab never leaves it.
inline QStringList tabFaults(QWidget *top, QWidget *panel = nullptr)
{
    QStringList found;
    QWidget *scope = panel ? panel : top;
    QList<QWidget *> controls;
    // An item of a list (a suggestion) is reached by the arrows from its field.
    for (QWidget *w : scope->findChildren<QWidget *>())
        if (shown(w, scope) && actedOn(w)) {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
            if (!face || face->role() != QAccessible::ListItem)
                controls << w;
        }
    if (controls.isEmpty())
        return found;
    QWidget *window = top->window();
    QWidget *start = window->focusWidget();
    if (!start || !scope->isAncestorOf(start)) {
        for (QWidget *w : controls)
            if (w->focusPolicy() & Qt::TabFocus) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        start = window->focusWidget();
    }
    QSet<QWidget *> reached;
    if (start)
        reached.insert(start);
    QWidget *current = start;
    for (int step = 0; current && step < 600; ++step) {
        QTest::keyClick(current, Qt::Key_Tab);
        QWidget *now = window->focusWidget();
        if (!now || now == start)
            break;
        if (panel && !panel->isAncestorOf(now)) {
            found << QStringLiteral("Tab leaves the panel for %1").arg(describe(now));
            break;
        }
        if (qEnvironmentVariableIsSet("VELMOR_TAB_TRACE"))
            qInfo("tab -> %s", qPrintable(describe(now)));
        if (reached.contains(now))
            break;
        reached.insert(now);
        current = now;
    }
    // Tab reaches one button of an exclusive group; the arrows the others.
    auto sameGroup = [](QWidget *a, QWidget *b) {
        auto *x = qobject_cast<QAbstractButton *>(a);
        auto *y = qobject_cast<QAbstractButton *>(b);
        if (!x || !y)
            return false;
        if (x->group() && x->group() == y->group() && x->group()->exclusive())
            return true;
        return x->autoExclusive() && y->autoExclusive() && x->parentWidget() == y->parentWidget();
    };
    for (QWidget *w : controls) {
        bool hit = false;
        for (QWidget *r : std::as_const(reached))
            if (r == w || (r->focusProxy() == w) || (w->focusProxy() && w->focusProxy() == r)
                || (qobject_cast<QLineEdit *>(r) && r->parentWidget() == w) || sameGroup(r, w)
                || w->property("velmorReachedFrom").value<QObject *>() == r)
                hit = true;
        if (!hit && w->isVisible())
            found << QStringLiteral("not reached by Tab: %1").arg(describe(w));
    }
    return found;
}

} // namespace accesscheck
