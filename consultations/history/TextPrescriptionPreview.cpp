/*
 * Builds a read-only panel for one saved text: a header that stays in place, with the heading and
 * "Fermer", above a scrolling body that holds the title and its HTML content. Everything is laid
 * out once, in the constructor, from the two strings it receives, so showing another text takes
 * another widget. "Fermer" passes the widget itself to closePanel.
 */
#include "consultations/history/TextPrescriptionPreview.h"

#include "consultations/history/HistoryWidgets.h"
#include "frame/theme/Theme.h"
#include "frame/ui/display/SidePanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

TextPrescriptionPreview::TextPrescriptionPreview(const QString &title, const QString &html, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("textPrescriptionPreview"));
    // A plain QWidget subclass does not paint a style sheet background by itself; without this
    // attribute the white below would not show.
    setAttribute(Qt::WA_StyledBackground);
    // Selected by object name, so the white background does not cascade to the child widgets.
    setStyleSheet(QStringLiteral("#textPrescriptionPreview { background: white; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    auto *header = new QHBoxLayout;
    auto *heading = new QLabel(QStringLiteral("Aperçu de la prescription"), this);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSize(20);
    heading->setFont(font);
    heading->setStyleSheet(QStringLiteral("color: #263238;"));
    header->addWidget(heading, 1);
    m_close = new QPushButton(theme::icon(history::closeGlyph, QColor(0x10, 0x7A, 0xCA), 18), QStringLiteral("Fermer"),
                              this);
    m_close->setObjectName(QStringLiteral("closePreviewButton"));
    m_close->setFlat(true);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setStyleSheet(QStringLiteral("QPushButton { color: #107ACA; border: none; font-size: 13px; padding: 6px 10px; }"
                                          "QPushButton:hover { background: #E3F0FA; border-radius: 8px; }"));
    connect(m_close, &QPushButton::clicked, this, [this] { closePanel(this); });
    header->addWidget(m_close);
    column->addLayout(header);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the width of the viewport, which lets the title wrap; this matters because
    // the horizontal scroll bar is off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("previewBody"));
    body->setStyleSheet(QStringLiteral("#previewBody { background: white; }"));
    auto *inner = new QVBoxLayout(body);
    inner->setContentsMargins(0, 0, 0, 0);
    auto *name = new QLabel(title, body);
    name->setObjectName(QStringLiteral("previewTitle"));
    // Shown literally: by default a QLabel detects rich text and would render any markup in the
    // title.
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    name->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold; color: #263238;"));
    inner->addWidget(name);
    auto *content = new HtmlView(html, body);
    content->setObjectName(QStringLiteral("previewContent"));
    inner->addWidget(content);
    // Takes the spare height, so that a short text stays at the top.
    inner->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
}
