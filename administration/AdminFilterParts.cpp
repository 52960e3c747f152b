#include "administration/AdminFilterParts.h"

#include "administration/AdminIcons.h"
#include "frame/theme/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace adminfilter {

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

QScrollArea *rowsScrollArea(const QString &scrollName, const QString &name, QWidget *parent, QWidget *&host,
                            QVBoxLayout *&rows)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(scrollName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    host = new QWidget;
    host->setObjectName(name);
    host->setStyleSheet(QStringLiteral("#%1 { background: white; }").arg(name));
    rows = new QVBoxLayout(host);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addStretch();
    scroll->setWidget(host);
    return scroll;
}

} // namespace adminfilter
