/*
 * Builds the pieces of a filter panel with free functions that keep no state between calls.
 * floatingPanel comes first: it makes the frame and hands back the column that the add...
 * functions append to, so the order of the calls is the order of the rows on screen. The widgets
 * end up as children of the panel and go when it is deleted. Typing is written straight into the
 * caller's query, while cancelling and applying reach the caller through the functions given to
 * addButtons.
 */
#include "administration/AdminFilterParts.h"

#include "administration/AdminIcons.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/FloatingPlacement.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// "Appliquer" hands the filter over at once; its button has nothing to wait for.
QCoro::Task<> applyFilterAtOnce(std::function<void()> apply)
{
    // An empty std::function throws when called, so a button without an action is allowed and does
    // nothing.
    if (apply)
        apply();
    // This co_return is what makes the function a coroutine; the body has run to its end without
    // suspending by the time the caller gets the task.
    co_return;
}

} // namespace

namespace adminfilter {

QFrame *floatingPanel(const QString &name, QWidget *overlay, QVBoxLayout *&column)
{
    auto *panel = new QFrame(overlay);
    panel->setObjectName(name);
    // The #name selector limits the style to the panel itself. A plain rule would cascade to the
    // labels and fields inside, so the name here must stay the same as the object name.
    panel->setStyleSheet(QStringLiteral("#%1 { background: white; border-radius: 16px; }").arg(name));
    auto *shadow = new QGraphicsDropShadowEffect(panel);
    shadow->setBlurRadius(28);
    shadow->setOffset(0, 6);
    shadow->setColor(QColor(0, 0, 0, 60));
    // The panel takes ownership of the effect. A widget holds one graphics effect at a time, so
    // setting another one later would delete the shadow.
    panel->setGraphicsEffect(shadow);
    column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 18, 18, 16);
    column->setSpacing(16);
    return panel;
}

QPoint panelPosition(const QRect &buttonInWindow, int windowWidth, int panelWidth)
{
    // QRect::bottom() is the last row inside the button, hence the + 1 before the gap of 8. A
    // button with top 100 and height 40 has bottom 139, so the panel starts at 148.
    return {floatingPanelLeft(buttonInWindow.left(), windowWidth, panelWidth), buttonInWindow.bottom() + 1 + 8};
}

void paintBarrier(QWidget *overlay)
{
    // A QPainter on a widget works only during its paint event, so this has to be called from the
    // overlay's paintEvent.
    QPainter painter(overlay);
    painter.fillRect(overlay->rect(), QColor(0, 0, 0, 26));
}

QToolButton *addHeader(QVBoxLayout *column, const QString &title, QWidget *panel)
{
    auto *header = new QHBoxLayout;
    auto *label = new QLabel(title, panel);
    label->setObjectName(QStringLiteral("filterTitle"));
    label->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: rgba(0,0,0,222);"));
    auto *close = new QToolButton(panel);
    close->setObjectName(QStringLiteral("filterCloseButton"));
    close->setIcon(theme::icon(adminicons::close, QColor(0x61, 0x61, 0x61), 22));
    close->setIconSize(QSize(22, 22));
    close->setToolTip(QStringLiteral("Fermer"));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    // The title takes all the spare width, which keeps the close button against the right edge.
    header->addWidget(label, 1);
    header->addWidget(close);
    column->addLayout(header);
    return close;
}

QLineEdit *searchField(const QString &placeholder, const QString &text, QWidget *panel)
{
    auto *search = new QLineEdit(panel);
    search->setObjectName(QStringLiteral("filterSearchField"));
    search->setPlaceholderText(placeholder);
    search->addAction(theme::icon(adminicons::search, QColor(0x75, 0x75, 0x75), 20), QLineEdit::LeadingPosition);
    search->setText(text);
    search->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #BDBDBD; border-radius: 8px; padding: 8px 10px;"
                                         " font-size: 14px; background: white; }"
                                         "QLineEdit:focus { border: 2px solid #107ACA; }"));
    return search;
}

QLabel *rowCaption(const QString &text, int width, QWidget *panel)
{
    auto *label = new QLabel(text, panel);
    label->setFixedWidth(width);
    label->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 600; color: rgba(0,0,0,222);"));
    return label;
}

QLineEdit *addSearchRow(QVBoxLayout *column, int captionWidth, const QString &placeholder,
                        std::optional<QString> &query, QWidget *panel)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(rowCaption(QStringLiteral("Recherche\u00a0: "), captionWidth, panel));
    QLineEdit *search = searchField(placeholder, query.value_or(QString()), panel);
    // Connected after searchField has set the starting text, so opening the panel does not write
    // to the query. The query is captured by reference, and using the field as context ends the
    // connection with it.
    QObject::connect(search, &QLineEdit::textChanged, search, [&query](const QString &text) {
        // Typing "ab" stores "ab"; clearing the field stores nullopt rather than an empty string,
        // so "no search" has a single form.
        query = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    });
    row->addWidget(search, 1);
    column->addLayout(row);
    return search;
}

QPushButton *filterChip(const QString &text, const QString &name, int padding, QWidget *panel)
{
    auto *chip = new QPushButton(text, panel);
    chip->setObjectName(name);
    chip->setCheckable(true);
    chip->setCursor(Qt::PointingHandCursor);
    chip->setStyleSheet(QStringLiteral(
        "QPushButton { border: 1px solid #BDBDBD; border-radius: 16px; padding: 6px %1px; background: white;"
        " color: rgba(0,0,0,222); font-size: 13px; }"
        "QPushButton:hover { background: #F5F5F5; }"
        "QPushButton:checked { background: #E3F2FD; border-color: #2196F3; color: #1565C0; font-weight: 600; }"
        "QPushButton:focus { border-color: #107ACA; }").arg(padding));
    // Measured after the style sheet is set, because its padding counts in the size hint. The
    // minimum keeps a narrow row from squeezing the chip below its text.
    chip->setMinimumWidth(chip->sizeHint().width());
    return chip;
}

void addChipRow(QVBoxLayout *column, QLabel *caption, const QList<QPushButton *> &chips)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(caption);
    for (QPushButton *chip : chips)
        row->addWidget(chip);
    // The stretch takes the leftover width; without it the chips would be spread over the row.
    row->addStretch();
    column->addLayout(row);
}

FilterButtons addButtons(QVBoxLayout *column, std::function<void()> onCancel, std::function<void()> onApply,
                         QWidget *panel)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    FilterButtons buttons;
    buttons.cancel = new CancelEntryButton(std::move(onCancel), panel);
    // The coroutine takes the function by value, so its frame holds a copy of its own. That copy
    // stays valid even if applying closes the panel and deletes the button with this lambda.
    buttons.apply = new LoadingButton(QStringLiteral("Appliquer"), [onApply = std::move(onApply)] {
        return applyFilterAtOnce(onApply);
    }, panel);
    buttons.apply->setObjectName(QStringLiteral("filterApplyButton"));
    row->addWidget(buttons.cancel);
    row->addWidget(buttons.apply);
    column->addLayout(row);
    return buttons;
}

} // namespace adminfilter
