#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class CancelEntryButton;
class LoadingButton;
class QFrame;
class QLabel;
class QLineEdit;
class QPoint;
class QPushButton;
class QRect;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The parts the administration's filter panels share: the floating panel
// with its title row and close button, its search field, chip rows and
// buttons, in the practice's style.
namespace adminfilter {

// The white, rounded and shadowed panel `name` of a filter overlay, with the
// column its rows go in.
QFrame *floatingPanel(const QString &name, QWidget *overlay, QVBoxLayout *&column);

// Where a panel `panelWidth` wide goes for a button at `buttonInWindow`: at
// its left edge, kept inside the window, 8 px below it.
QPoint panelPosition(const QRect &buttonInWindow, int windowWidth, int panelWidth);

// The dimmed barrier an overlay paints over the window behind its panel.
void paintBarrier(QWidget *overlay);

// Adds the title and a close button ("filterCloseButton") to the column; the
// caller connects the button.
QToolButton *addHeader(QVBoxLayout *column, const QString &title, QWidget *panel);

// A search field ("filterSearchField") showing the text, with its icon.
QLineEdit *searchField(const QString &placeholder, const QString &text, QWidget *panel);

// The caption in front of a row of the panel, `width` wide so that the rows line up.
QLabel *rowCaption(const QString &text, int width, QWidget *panel);

// "Recherche : " and a search field on a row of the column. What is typed
// goes into `query`, nothing when the field is empty; `query` lives as long
// as the panel.
QLineEdit *addSearchRow(QVBoxLayout *column, int captionWidth, const QString &placeholder,
                        std::optional<QString> &query, QWidget *panel);

// A checkable chip named `name`, with `padding` px on either side of its text.
QPushButton *filterChip(const QString &text, const QString &name, int padding, QWidget *panel);

// The caption and its chips on a row of the column, the chips to the left.
void addChipRow(QVBoxLayout *column, QLabel *caption, const QList<QPushButton *> &chips);

// The foot of the panel: the cancel button, which asks before it runs
// `onCancel`, and "Appliquer" ("filterApplyButton"), which runs `onApply`.
struct FilterButtons
{
    CancelEntryButton *cancel = nullptr;
    LoadingButton *apply = nullptr;
};
FilterButtons addButtons(QVBoxLayout *column, std::function<void()> onCancel, std::function<void()> onApply,
                         QWidget *panel);

} // namespace adminfilter
