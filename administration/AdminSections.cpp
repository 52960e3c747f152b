#include "administration/AdminSections.h"

#include "administration/AdminIcons.h"
#include "administration/templates/DocumentTemplateList.h"
#include "administration/appointmenttypes/AppointmentTypesAdminPage.h"
#include "frame/theme/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// A section not available yet: its title and what it will hold, in a card.
QWidget *comingSection(const QString &name, char16_t icon, const QString &title, const QString &text)
{
    auto *section = new QWidget;
    section->setObjectName(name);
    auto *outer = new QVBoxLayout(section);
    outer->setContentsMargins(32, 32, 32, 32);
    auto *card = new QFrame(section);
    card->setObjectName(QStringLiteral("comingCard"));
    card->setStyleSheet(QStringLiteral("#comingCard { background: white; border: 1px solid #E0E0E0; border-radius: 12px; }"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(32, 40, 32, 40);
    column->setSpacing(12);
    auto *glyph = new QLabel(card);
    glyph->setPixmap(theme::icon(icon, QColor(0x90, 0xCA, 0xF9), 56).pixmap(56, 56));
    glyph->setAlignment(Qt::AlignCenter);
    glyph->setStyleSheet(QStringLiteral("border: none;"));
    auto *heading = new QLabel(title, card);
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("border: none; font-size: 18px; font-weight: bold; color: rgba(0,0,0,222);"));
    auto *body = new QLabel(text, card);
    body->setObjectName(QStringLiteral("comingText"));
    body->setAlignment(Qt::AlignCenter);
    body->setWordWrap(true);
    body->setStyleSheet(QStringLiteral("border: none; font-size: 14px; color: #616161;"));
    column->addWidget(glyph);
    column->addWidget(heading);
    column->addWidget(body);
    outer->addWidget(card);
    outer->addStretch();
    return section;
}

} // namespace

QWidget *appointmentTypesSection()
{
    return new AppointmentTypesAdminPage;
}

QWidget *documentTemplatesSection()
{
    return new DocumentTemplateList(1, documentTemplatePageSize);
}
