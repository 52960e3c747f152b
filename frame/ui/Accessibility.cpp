#include "frame/ui/Accessibility.h"

#include <QAbstractButton>
#include <QAccessibleActionInterface>
#include <QScrollArea>
#include <QApplication>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessibleWidget>
#include <QCalendarWidget>
#include <QComboBox>
#include <QTabBar>
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

namespace {

// The name the rule last gave a widget: a name set by hand differs from it
// and is left alone.
const char *givenName = "velmorGivenAccessibleName";
const char *rowProperty = "velmorAccessibleRow";

QString plain(QString text)
{
    // A mnemonic's '&' and a line break are not read.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text.simplified();
}

bool hasBuddyLabel(QWidget *widget)
{
    QWidget *parent = widget->parentWidget();
    if (!parent)
        return false;
    for (QLabel *label : parent->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        if (label->buddy() == widget && !label->text().isEmpty())
            return true;
    return false;
}

// The texts of the labels a button holds as its title, in order.
QString childLabels(QWidget *widget)
{
    QStringList texts;
    for (QLabel *label : widget->findChildren<QLabel *>()) {
        if (label->isHidden() || label->textFormat() == Qt::RichText)
            continue;
        const QString text = plain(label->text());
        // An icon drawn as a glyph of the icon font is no word.
        if (text.isEmpty() || (text.size() == 1 && text.at(0).unicode() >= 0xE000 && text.at(0).unicode() < 0xF900))
            continue;
        texts << text;
    }
    return texts.join(QStringLiteral(", "));
}

QString placeholderOf(QWidget *widget)
{
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        return line->placeholderText();
    if (auto *area = qobject_cast<QPlainTextEdit *>(widget))
        return area->placeholderText();
    if (auto *area = qobject_cast<QTextEdit *>(widget))
        return area->placeholderText();
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->placeholderText();
    return {};
}

bool isField(QWidget *widget)
{
    return qobject_cast<QLineEdit *>(widget) || qobject_cast<QPlainTextEdit *>(widget)
        || qobject_cast<QTextEdit *>(widget) || qobject_cast<QComboBox *>(widget)
        || qobject_cast<QAbstractSpinBox *>(widget);
}

// One of the program's own classes, not one of Qt's.
bool ownClass(const QObject *object)
{
    int status = 0;
    char *demangled = abi::__cxa_demangle(typeid(*object).name(), nullptr, nullptr, &status);
    const bool own = status == 0 && demangled && demangled[0] != 'Q';
    std::free(demangled);
    return own;
}

// A widget of ours that shows the clicking hand and handles the click
// itself (a record's tile, an action tile, a card): for the keyboard and a
// screen reader it is a button.
bool isTile(QWidget *w)
{
    if (!w->testAttribute(Qt::WA_SetCursor) || w->cursor().shape() != Qt::PointingHandCursor)
        return false;
    if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLabel *>(w) || isField(w)
        || qobject_cast<QAbstractItemView *>(w) || qobject_cast<QAbstractScrollArea *>(w) || w->isWindow())
        return false;
    // One of Qt's controls knows its keys; a plain frame or widget of ours does not.
    if (!ownClass(w) && qstrcmp(w->metaObject()->className(), "QFrame") != 0
        && qstrcmp(w->metaObject()->className(), "QWidget") != 0)
        return false;
    if (w->property("velmorArrowItem").toBool())
        return false;
    // A scrolled view's viewport is its view's, which has keys of its own.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(w->parentWidget()); area && area->viewport() == w)
        return false;
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QAbstractButton *>(p))
            return false;
    return true;
}

// A button or a drop-down the program placed, not a part of one of Qt's
// controls (a tab bar's arrows, a calendar's navigation, a field's clear button).
bool ownControl(QWidget *w)
{
    if (!qobject_cast<QAbstractButton *>(w) && !qobject_cast<QComboBox *>(w))
        return false;
    // Reached from its field's keys (a date's picker), not by a Tab of its own.
    if (w->property("velmorArrowItem").toBool() || w->property("velmorReachedFrom").isValid())
        return false;
    for (QWidget *p = w; p; p = p->parentWidget()) {
        const char *name = p->metaObject()->className();
        if (qstrcmp(name, "QLineEditIconButton") == 0 || qobject_cast<QCalendarWidget *>(p)
            || (p != w && (qobject_cast<QTabBar *>(p) || qobject_cast<QAbstractSpinBox *>(p)
                           || qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractItemView *>(p))))
            return false;
    }
    return true;
}

// The ring a tile shows while the keyboard is on it.
class FocusRing : public QWidget
{
public:
    explicit FocusRing(QWidget *tile) : QWidget(tile)
    {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x10, 0x7A, 0xCA), 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    }
};

void pressTile(QWidget *tile)
{
    const QPointF centre = QRectF(tile->rect()).center();
    const QPointF global = tile->mapToGlobal(centre);
    // A press the tile leaves to its parents may end the editing there and
    // take the focus away: the keys that pressed it keep it.
    const QPointer<QWidget> keyed = tile->hasFocus() ? tile : nullptr;
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tile, &press);
    if (keyed && !keyed->hasFocus() && keyed->isVisible() && !QApplication::focusWidget())
        keyed->setFocus(Qt::OtherFocusReason);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tile, &release);
}

void takeOver(QWidget *widget);

QPointer<QWidget> &lastActivatedControl()
{
    static QPointer<QWidget> control;
    return control;
}

// Applies the rule as widgets get a tooltip or are shown, program-wide; a
// tile takes Tab, and Enter or Space press it as a click in its middle.
class NamingRule : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (!watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        switch (type) {
        case QEvent::CursorChange:
            if (isTile(widget) && widget->focusPolicy() == Qt::NoFocus)
                widget->setFocusPolicy(Qt::StrongFocus);
            break;
        case QEvent::Show:
            // Tab leaves a table for the next control; the arrows move between its cells.
            if (auto *view = qobject_cast<QAbstractItemView *>(widget))
                view->setTabKeyNavigation(false);
            // Tab leaves a text too: the keyboard never stays caught in it.
            if (auto *area = qobject_cast<QTextEdit *>(widget))
                area->setTabChangesFocus(true);
            else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
                plain->setTabChangesFocus(true);
            // A button or a drop-down that a click leaves the focus where it
            // was (a toolbar over a text, a picker beside a field) is still
            // reached by Tab.
            if (ownControl(widget) && widget->focusPolicy() == Qt::NoFocus)
                widget->setFocusPolicy(Qt::TabFocus);
            if (isTile(widget) && widget->focusPolicy() == Qt::NoFocus)
                widget->setFocusPolicy(Qt::StrongFocus);
            accessibility::name(widget);
            if (isTile(widget) || widget->property("velmorArrowItem").toBool()
                || widget->property("velmorAccessibleRole").isValid() || dynamic_cast<accessibility::PaintedItems *>(widget))
                takeOver(widget);
            break;
        case QEvent::ToolTipChange:
            accessibility::name(widget);
            break;
        case QEvent::MouseButtonPress:
            if (qobject_cast<QAbstractButton *>(widget) || isTile(widget))
                lastActivatedControl() = widget;
            break;
        case QEvent::KeyPress: {
            const auto *key = static_cast<QKeyEvent *>(event);
            if ((key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                && widget->hasFocus() && (qobject_cast<QAbstractButton *>(widget) || isTile(widget)))
                lastActivatedControl() = widget;
            // A label's link is one Tab stop: Tab goes on from it rather than
            // round its links again.
            if (auto *label = qobject_cast<QLabel *>(widget); label && label->parentWidget()
                && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
                && (label->textInteractionFlags() & Qt::LinksAccessibleByKeyboard)) {
                QCoreApplication::sendEvent(label->parentWidget(), event);
                return true;
            }
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space)
                && key->modifiers() == Qt::NoModifier && !key->isAutoRepeat() && widget->hasFocus() && isTile(widget)) {
                pressTile(widget);
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (isTile(widget)) {
                // Not findChild: without a meta-object of its own the ring
                // would be taken for any child widget.
                FocusRing *ring = nullptr;
                for (QObject *child : widget->children())
                    if (auto *found = dynamic_cast<FocusRing *>(child))
                        ring = found;
                if (type == QEvent::FocusIn) {
                    if (!ring)
                        ring = new FocusRing(widget);
                    ring->setGeometry(widget->rect());
                    ring->raise();
                    ring->show();
                } else if (ring) {
                    ring->hide();
                }
            }
            break;
        default:
            break;
        }
        return false;
    }
};

// A tile is read as a button that can be pressed.
class TileInterface : public QAccessibleWidget
{
public:
    explicit TileInterface(QWidget *tile, QAccessible::Role role = QAccessible::Button)
        : QAccessibleWidget(tile, role)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            text = childLabels(widget());
        return text;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (role() == QAccessible::ListItem) {
            s.selectable = true;
            s.selected = widget()->property("marked").toBool();
        }
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override
    {
        if (action == pressAction())
            pressTile(widget());
    }
};

void installRule()
{
    auto *rule = new NamingRule(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(rule);
}

// A widget that paints its own items, and one of those items.
class PaintedViewInterface;

class PaintedItemInterface : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    PaintedItemInterface(QWidget *view, int index) : m_view(view), m_index(index) {}

    bool isValid() const override { return items() && m_index < items()->paintedItemCount(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_view.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        return items()->paintedItem(m_index).name;
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = items()->paintedItem(m_index).rect;
        return QRect(m_view->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override
    {
        return isValid() ? items()->paintedItem(m_index).role : QAccessible::NoRole;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const accessibility::PaintedItem item = items()->paintedItem(m_index);
        s.focusable = true;
        s.selectable = true;
        s.selected = item.selected;
        s.focused = item.focused;
        s.invisible = !m_view->isVisible() || !m_view->rect().intersects(item.rect);
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        return isValid() ? items()->paintedItem(m_index).actions : QStringList();
    }
    void doAction(const QString &action) override
    {
        if (isValid() && items()->paintedItem(m_index).actions.contains(action))
            items()->doPaintedItemAction(m_index, action);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    int index() const { return m_index; }

private:
    accessibility::PaintedItems *items() const
    {
        return m_view ? dynamic_cast<accessibility::PaintedItems *>(m_view.data()) : nullptr;
    }

    QPointer<QWidget> m_view;
    int m_index;
};

class PaintedViewInterface : public QAccessibleWidget
{
public:
    explicit PaintedViewInterface(QWidget *view)
        : QAccessibleWidget(view, dynamic_cast<accessibility::PaintedItems *>(view)->paintedViewRole())
    {
    }
    ~PaintedViewInterface() override { forget(); }

    int childCount() const override { return items() ? items()->paintedItemCount() : 0; }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        auto &ids = const_cast<PaintedViewInterface *>(this)->m_children;
        if (ids.contains(index))
            if (QAccessibleInterface *known = QAccessible::accessibleInterface(ids.value(index)))
                return known;
        auto *made = new PaintedItemInterface(widget(), index);
        ids.insert(index, QAccessible::registerAccessibleInterface(made));
        return made;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (auto it = m_children.cbegin(); it != m_children.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < childCount(); ++i)
            if (items()->paintedItem(i).rect.contains(local))
                return child(i);
        return nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (items()->paintedItem(i).focused)
                return child(i);
        return nullptr;
    }

    // The items changed: what was handed out is read again from the view.
    void forget()
    {
        for (QAccessible::Id id : std::as_const(m_children))
            if (QAccessible::accessibleInterface(id))
                QAccessible::deleteAccessibleInterface(id);
        m_children.clear();
    }

private:
    accessibility::PaintedItems *items() const { return dynamic_cast<accessibility::PaintedItems *>(widget()); }

    QHash<int, QAccessible::Id> m_children;
};

QAccessibleInterface *paintedViewFactory(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (dynamic_cast<accessibility::PaintedItems *>(widget))
        return new PaintedViewInterface(widget);
    if (isTile(widget))
        return new TileInterface(widget);
    if (widget->property("velmorArrowItem").toBool())
        return new TileInterface(widget, QAccessible::ListItem);
    if (const QVariant role = widget->property("velmorAccessibleRole"); role.isValid())
        return new QAccessibleWidget(widget, QAccessible::Role(role.toInt()));
    return nullptr;
}

void installFactory()
{
    QAccessible::installFactory(paintedViewFactory);
}

// Qt's own factory answers first for a class without a meta-object of its
// own: the interface ours would give replaces the one Qt gave.
void takeOver(QWidget *widget)
{
    QAccessibleInterface *current = QAccessible::queryAccessibleInterface(widget);
    if (dynamic_cast<PaintedViewInterface *>(current) || dynamic_cast<TileInterface *>(current))
        return;
    QAccessibleInterface *ours = paintedViewFactory(QString(), widget);
    if (!ours)
        return;
    if (current)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(current));
    QAccessible::registerAccessibleInterface(ours);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installRule)
Q_CONSTRUCTOR_FUNCTION(installFactory)

namespace accessibility {

QWidget *lastActivated()
{
    return lastActivatedControl();
}

void setRole(QWidget *widget, QAccessible::Role role)
{
    widget->setProperty("velmorAccessibleRole", int(role));
}

void setRow(QWidget *control, const QString &rowName)
{
    control->setProperty(rowProperty, rowName);
    name(control);
}

QString ruleName(QWidget *widget)
{
    QString own;
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        own = plain(button->text());
        // A letter drawn as the button's picture ("I" for italics) is no name.
        if (own.size() <= 1 && !button->toolTip().isEmpty())
            own.clear();
        if (own.isEmpty())
            own = childLabels(button);
        if (own.isEmpty())
            own = plain(button->toolTip());
    } else if (isField(widget)) {
        if (!hasBuddyLabel(widget))
            own = plain(placeholderOf(widget));
    } else if (widget->property(rowProperty).isValid() || isTile(widget)) {
        // A clickable tile the keyboard reaches: its labels are its title.
        own = childLabels(widget);
        if (own.isEmpty())
            own = plain(widget->toolTip());
    }
    const QString row = widget->property(rowProperty).toString();
    if (!row.isEmpty() && !own.isEmpty() && !own.contains(row))
        own += QLatin1Char(' ') + row;
    return own;
}

void name(QWidget *widget)
{
    const QString current = widget->accessibleName();
    const QVariant given = widget->property(givenName);
    // Named by hand: that name stays.
    if (!current.isEmpty() && (!given.isValid() || given.toString() != current))
        return;
    const QString wanted = ruleName(widget);
    if (wanted == current)
        return;
    widget->setAccessibleName(wanted);
    widget->setProperty(givenName, wanted);
}

void paintedItemsChanged(QWidget *view)
{
    if (!view)
        return;
    if (auto *face = dynamic_cast<PaintedViewInterface *>(QAccessible::queryAccessibleInterface(view)))
        face->forget();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(view, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

bool pressesMarked(int key, PaintedItems &items, int marked)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)
        return false;
    if (marked >= 0 && marked < items.paintedItemCount())
        items.doPaintedItemAction(marked, QAccessibleActionInterface::pressAction());
    return true;
}

void showMarked(QWidget *view, int index, QRect rect, int margin)
{
    QWidget *viewport = view->parentWidget();
    if (auto *scroll = qobject_cast<QScrollArea *>(viewport ? viewport->parentWidget() : nullptr))
        scroll->ensureVisible(rect.center().x(), rect.center().y(), 0, margin);
    view->update();
    paintedItemFocused(view, index);
}

void paintedItemFocused(QWidget *view, int index)
{
    if (!view || !QAccessible::isActive() || index < 0)
        return;
    QAccessibleEvent event(view, QAccessible::Focus);
    event.setChild(index);
    QAccessible::updateAccessibility(&event);
}

} // namespace accessibility
