#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

// What a screen reader is told. Every control a user acts on has a name:
// a field is named by its label (the label's buddy), an icon button by its
// tooltip, a button whose title is a label inside it by that label, a field
// with a placeholder only by the placeholder, and a row's action by its
// action and its row. The rule is applied to every widget of the program as
// it is given a tooltip or shown, so a control added later is named too; a
// name set by hand (setAccessibleName) always wins.
namespace accessibility {

// The row a control acts on: it is then read as its action followed by the
// row, « Supprimer Bilan lipidique » rather than five « Supprimer ».
void setRow(QWidget *control, const QString &rowName);

// What `widget` is to a screen reader when Qt cannot tell (a frame that is a
// list); set before it is first shown.
void setRole(QWidget *widget, QAccessible::Role role);

// The button or tile last pressed (by the mouse or the keys), while it exists.
QWidget *lastActivated();

// The name the rule gives `widget` now (empty when it has none of its own).
QString ruleName(QWidget *widget);

// Applies the rule to `widget` at once (the program does it as widgets are shown).
void name(QWidget *widget);

// One item a painted view draws: what it is called, what it is, where it
// lies in the view's coordinates and what can be done with it.
struct PaintedItem
{
    QString name;
    QAccessible::Role role = QAccessible::ListItem;
    QRect rect;
    // Action names (QAccessibleActionInterface::pressAction() and the like).
    QStringList actions;
    bool selected = false;
    bool focused = false;
};

// A widget that paints items itself (a schedule, a calendar grid, a tooth
// chart) implements this: each item becomes an accessible child of the view,
// which screen readers list, read and press.
class PaintedItems
{
public:
    virtual ~PaintedItems() = default;
    virtual int paintedItemCount() const = 0;
    virtual PaintedItem paintedItem(int index) const = 0;
    virtual void doPaintedItemAction(int index, const QString &action) = 0;
    // The role of the view itself.
    virtual QAccessible::Role paintedViewRole() const { return QAccessible::List; }
};

// Enter, Return or Space on a painted view presses its marked item, as a
// click on it would: true when `key` was one of them (pressed or not).
bool pressesMarked(int key, PaintedItems &items, int marked);

// The keyboard's mark of `view` moved to the item at `rect`: the view that
// scrolls it shows the item, with `margin` around it, and screen readers
// are told which item holds the focus.
void showMarked(QWidget *view, int index, QRect rect, int margin);

// Tells screen readers that the items of `view` changed.
void paintedItemsChanged(QWidget *view);
// Tells them which item holds the keyboard's focus now.
void paintedItemFocused(QWidget *view, int index);

} // namespace accessibility
