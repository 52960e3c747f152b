/*
 * Provides the small pieces the history is drawn with: the glyph and colour of a kind of document,
 * a clickable line, a view of HTML and a loading placeholder. The line sends both mouse and keys
 * through tap(), which runs its callback if it has one. The HTML view derives its height from its
 * width: a resize wraps the text again and the height of the document becomes the fixed height of
 * the widget. The placeholder advances a phase by timer and paints its gradient from it.
 */
#include "consultations/history/HistoryWidgets.h"

#include "frame/ui/display/ElidedLabel.h"

#include "frame/theme/Theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QAbstractTextDocumentLayout>
#include <cmath>
#include <QTimer>
#include <QVBoxLayout>

namespace history {

// A kind without a case of its own gets the same glyph as externalDocument.
char16_t glyphOf(DocumentType kind)
{
    switch (kind) {
    case DocumentType::medicalPrescription: return 0xE3F3;     // medication-like pill
    case DocumentType::biologicalPrescription: return 0xEA4B;  // science
    case DocumentType::imagingPrescription: return 0xE3B0;     // camera
    case DocumentType::paramedicalPrescription: return 0xE566; // accessibility
    case DocumentType::medicalLetter: return 0xE0BE;           // mail
    case DocumentType::externalDocument: return 0xE873;        // description
    default: return 0xE873;
    }
}

// A kind without a case of its own gets the grey of medicalLetter, whereas its glyph is that of
// externalDocument.
QColor colourOf(DocumentType kind)
{
    switch (kind) {
    case DocumentType::medicalPrescription: return QColor(0x10, 0x7A, 0xCA);
    case DocumentType::biologicalPrescription: return QColor(0x8E, 0x24, 0xAA);
    case DocumentType::imagingPrescription: return QColor(0x00, 0x89, 0x7B);
    case DocumentType::paramedicalPrescription: return QColor(0xEF, 0x6C, 0x00);
    case DocumentType::medicalLetter: return QColor(0x54, 0x6E, 0x7A);
    case DocumentType::externalDocument: return QColor(0x5D, 0x40, 0x37);
    default: return QColor(0x54, 0x6E, 0x7A);
    }
}

} // namespace history

HistoryTile::HistoryTile(char16_t glyph, const QColor &colour, const QString &title, const QString &subtitle,
                         std::function<void()> onTap, QWidget *parent)
    : QFrame(parent)
    , m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("historyTile"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#historyTile { background: transparent; border-radius: 8px; }"
                                 "#historyTile:hover { background: #F1F6FB; }"));
    // Without a callback the tile takes no focus and shows no hand, so it does not look like
    // something to press.
    if (m_onTap) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 6, 4);
    row->setSpacing(12);
    auto *icon = new QLabel(this);
    icon->setFixedSize(32, 32);
    icon->setAlignment(Qt::AlignCenter);
    // The disc is the icon's colour at an alpha of 28 out of 255, about 11 %. The name is written
    // with alpha first, as style sheets read it: #107ACA becomes #1c107aca.
    QColor tint = colour;
    tint.setAlpha(28);
    icon->setStyleSheet(QStringLiteral("background: %1; border-radius: 16px;").arg(tint.name(QColor::HexArgb)));
    icon->setPixmap(theme::icon(glyph, colour, 20).pixmap(20, 20));
    row->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    // What the line cannot hold ends with "…" and reads whole in its tooltip.
    m_title = new ElidedLabel(title, this);
    m_title->setObjectName(QStringLiteral("historyTileTitle"));
    m_title->setStyleSheet(QStringLiteral("font-size: 13px; font-weight: 600; color: #263238;"));
    m_title->setMinimumWidth(40);
    // Ignored keeps a long text from widening the tile: the label takes the width the row leaves
    // it.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(m_title);
    m_subtitle = new ElidedLabel(subtitle, this);
    m_subtitle->setObjectName(QStringLiteral("historyTileSubtitle"));
    m_subtitle->setStyleSheet(QStringLiteral("font-size: 12px; color: #607D8B;"));
    m_subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
}

// The cast holds because the constructor gives the tile a QHBoxLayout. The widget goes to the
// right end; a second call adds another beside the first, and null is ignored.
void HistoryTile::setTrailing(QWidget *trailing)
{
    if (trailing)
        static_cast<QHBoxLayout *>(layout())->addWidget(trailing, 0, Qt::AlignVCenter);
}

void HistoryTile::tap()
{
    if (m_onTap)
        m_onTap();
}

void HistoryTile::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    // Releasing outside the tile does nothing, so a press can be called off by moving away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tap();
}

void HistoryTile::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        tap();
        return;
    }
    // Other keys go to the base class, which lets them travel on to the parent.
    QFrame::keyPressEvent(event);
}

HtmlView::HtmlView(const QString &html, QWidget *parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A text to read, not a field to type in: none of the theme's box.
    setStyleSheet(QStringLiteral("QTextEdit { background: transparent; color: #37474F; font-size: 13px;"
                                 " border: none; padding: 0; }"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setHtml(html);
    document()->setDocumentMargin(2);
    // The document can change size without a resize of the widget, for instance when its contents
    // change; the height has to follow then too.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { updateGeometry(); setFixedHeight(sizeHint().height()); });
}

QVariant HtmlView::loadResource(int, const QUrl &)
{
    return {};
}

QSize HtmlView::sizeHint() const
{
    // The whole document, and whatever the style puts around the viewport.
    const int around = qMax(0, height() - viewport()->height());
    // Rounded up so that the last line is not cut: a document 250.4 high with 10 around the
    // viewport gives 251 + 10 = 261.
    return {200, int(std::ceil(document()->size().height())) + around};
}

void HtmlView::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    // The wrap width comes first, as the height read next depends on it. Fixing the height may
    // resize the view again, but at the same width the text gives the same height and it settles.
    document()->setTextWidth(viewport()->width());
    setFixedHeight(sizeHint().height());
}

HistorySkeleton::HistorySkeleton(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("historySkeleton"));
    auto *timer = new QTimer(this);
    timer->setInterval(40);
    connect(timer, &QTimer::timeout, this, [this] {
        // Steps of 0.025 every 40 ms: about forty steps, or 1.6 s, for one pass before the phase
        // returns to 0.
        m_phase = m_phase >= 1.0 ? 0.0 : m_phase + 0.025;
        update();
    });
    timer->start();
}

void HistorySkeleton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int w = width() - 32;
    // The band slides from left to right with the phase. For a widget 432 wide, w is 400: the
    // gradient runs from -400 to 120 at phase 0 and from 400 to 920 at phase 1, so its light
    // middle moves from -140 to 660, outside the widget at both ends.
    QLinearGradient shimmer(QPointF(-w + 2 * w * m_phase, 0), QPointF(2 * w * m_phase + w * 0.3, 0));
    shimmer.setColorAt(0, QColor(0xEC, 0xEF, 0xF1));
    shimmer.setColorAt(0.5, QColor(0xF7, 0xF9, 0xFA));
    shimmer.setColorAt(1, QColor(0xEC, 0xEF, 0xF1));
    int y = 12;
    // A bar and its card take 30 + 216 = 246, so the bars start at 12, 258, 504 and so on; drawing
    // stops early once a bar would start below the widget.
    for (int i = 0; i < 5 && y < height(); ++i) {
        QPainterPath bar;
        bar.addRoundedRect(QRectF(16, y, w * 0.3, 20), 6, 6);
        painter.fillPath(bar, shimmer);
        y += 30;
        QPainterPath card;
        card.addRoundedRect(QRectF(16, y, w, 196), 12, 12);
        painter.fillPath(card, QColor(0xFA, 0xFB, 0xFC));
        QPainterPath boxes;
        boxes.addRoundedRect(QRectF(28, y + 8, w - 24, 80), 8, 8);
        // The second box starts 8 under the first and ends at y + 188, which leaves 8 to the
        // bottom of the card, 196 high.
        boxes.addRoundedRect(QRectF(28, y + 96, w - 24, 100 - 8), 8, 8);
        painter.fillPath(boxes, shimmer);
        y += 216;
    }
}
