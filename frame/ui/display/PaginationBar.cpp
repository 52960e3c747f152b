/*
 * Shows a page's position in a list and reports clicks on its arrows through a callback. The
 * constructor does all the work: the numbers are fixed from then on, and a click does not change
 * the text, so moving to another page takes a new bar.
 */
#include "frame/ui/display/PaginationBar.h"

#include "frame/theme/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {

QToolButton *chevron(char16_t glyph, const QString &name, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setIcon(theme::icon(glyph, theme::textPrimary, 24));
    button->setIconSize({24, 24});
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(40, 40);
    // Half the fixed 40 px size as radius makes the hover background a circle.
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 20px; }"
                                         "QToolButton:hover { background: #EEF3F8; }"));
    return button;
}

} // namespace

PaginationBar::PaginationBar(int currentPage, int totalPages, int totalCount, bool hasPreviousPage,
                             bool hasNextPage, std::function<void(int)> onPageChanged, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("paginationBar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    // Takes up the spare width on the left, which pushes the arrows and the text to the right
    // edge.
    layout->addStretch();
    // Without a previous page the button is not created at all, so previousButton() answers null;
    // the same goes for nextButton() below.
    if (hasPreviousPage) {
        m_previous = chevron(theme::glyph::chevronLeft, QStringLiteral("previousPageButton"),
                             QStringLiteral("Page précédente"), this);
        // The callback and the page number are captured by copy, so they outlive the constructor's
        // arguments. On page 2 this arrow passes 1 and the other passes 3. The callback must not
        // be empty when an arrow is present.
        connect(m_previous, &QToolButton::clicked, this,
                [onPageChanged, currentPage] { onPageChanged(currentPage - 1); });
        layout->addWidget(m_previous);
    }
    m_text = new QLabel(QStringLiteral("%1 - %2 sur %3").arg(currentPage).arg(totalPages).arg(totalCount), this);
    m_text->setObjectName(QStringLiteral("paginationText"));
    m_text->setStyleSheet(QStringLiteral("font-size: 14px; color: rgba(0,0,0,222);"));
    layout->addWidget(m_text);
    if (hasNextPage) {
        m_next = chevron(theme::glyph::chevronRight, QStringLiteral("nextPageButton"), QStringLiteral("Page suivante"),
                         this);
        connect(m_next, &QToolButton::clicked, this, [onPageChanged, currentPage] { onPageChanged(currentPage + 1); });
        layout->addWidget(m_next);
    }
}

QString PaginationBar::text() const
{
    return m_text->text();
}
