/*
 * Builds the card of one consultation from top to bottom: a header, a thin divider, then a caption
 * and a tile for each document. The height is computed from the record before any widget exists
 * and then fixed on the card, so the sizes used in the constructor and in that computation must
 * stay in step. Taps either call the function handed in for the header or open a preview of the
 * document. Callbacks keep copies of what they need, because the record is only borrowed during
 * construction.
 */
#include "consultations/history/ConsultationHistoryRow.h"

#include "consultations/history/HistoryPreviews.h"
#include "consultations/history/HistoryWidgets.h"
#include "consultations/printing/PrintDocumentButton.h"
#include "frame/text/Formats.h"
#include "frame/theme/Theme.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int headerHeight = 64;
constexpr int captionHeight = 20;
constexpr int tileHeight = 50;
constexpr int padding = 12;

// Must count the same lists the constructor makes tiles for; a list added to one only would leave
// cards too short or too tall.
int documentCount(const ConsultationHistoryItem &item)
{
    return int(item.medicalPrescriptions.size() + item.biologicalPrescriptions.size()
               + item.imagingPrescriptions.size() + item.paramedicalPrescriptions.size() + item.medicalLetters.size()
               + item.externalDocuments.size() + item.dentalCares.size());
}

QLabel *captionOf(const QString &title, QWidget *parent)
{
    auto *caption = new QLabel(title, parent);
    caption->setTextFormat(Qt::PlainText);
    caption->setFixedHeight(captionHeight);
    caption->setStyleSheet(QStringLiteral("font-size: 11px; color: #90A4AE; padding-left: 12px;"));
    // The title's own width is ignored, so a long one cannot widen the card.
    caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return caption;
}

} // namespace

int ConsultationHistoryRow::heightOf(const ConsultationHistoryItem &item)
{
    // Two documents give 64 + 1 + 2 × (20 + 50) + 12 = 217; none gives 77.
    return headerHeight + 1 + documentCount(item) * (captionHeight + tileHeight) + padding;
}

ConsultationHistoryRow::ConsultationHistoryRow(const ConsultationHistoryItem &item, bool wide,
                                               std::function<void()> onOpen, QWidget *parent)
    : QFrame(parent)
    , m_id(item.id)
{
    setObjectName(QStringLiteral("consultationHistoryRow"));
    setAttribute(Qt::WA_StyledBackground);
    // The name selector keeps this border and background off the child widgets.
    setStyleSheet(QStringLiteral("#consultationHistoryRow { background: white; border: 1px solid #E3EAF0; "
                                 "border-radius: 12px; }"));
    setFixedHeight(heightOf(item));
    auto *column = new QVBoxLayout(this);
    // The top margin of 4 and the header's 60 make up the 64 of headerHeight. The bottom takes 8
    // of the 12 in padding, which leaves 4 pixels to the stretch at the end.
    column->setContentsMargins(6, 4, 6, padding - 4);
    column->setSpacing(0);

    m_header = new HistoryTile(history::stethoscopeGlyph, QColor(0x10, 0x7A, 0xCA), item.subject, item.title,
                               std::move(onOpen), this);
    m_header->setObjectName(QStringLiteral("historyRowHeader"));
    m_header->setFixedHeight(headerHeight - 4);
    m_header->titleLabel()->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: bold; color: #263238;"));
    // A narrow card drops the date and the physician; the height is the same either way, so
    // heightOf needs no width.
    if (wide) {
        auto *when = new QWidget(m_header);
        auto *lines = new QVBoxLayout(when);
        lines->setContentsMargins(0, 0, 4, 0);
        lines->setSpacing(1);
        auto *date = new QLabel(QStringLiteral("Le ") + formatDate(item.createdDate), when);
        date->setObjectName(QStringLiteral("historyRowDate"));
        date->setAlignment(Qt::AlignRight);
        date->setStyleSheet(QStringLiteral("font-size: 12px; font-weight: 600; color: #37474F;"));
        auto *by = new QLabel(QStringLiteral("Par Dr ") + item.physician, when);
        by->setTextFormat(Qt::PlainText);
        by->setAlignment(Qt::AlignRight);
        by->setStyleSheet(QStringLiteral("font-size: 12px; color: #78909C;"));
        lines->addWidget(date);
        lines->addWidget(by);
        m_header->setTrailing(when);
    }
    column->addWidget(m_header);
    auto *divider = new QFrame(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #ECEFF1; border: none;"));
    column->addWidget(divider);

    const QString doctor = QStringLiteral("Dr ") + item.physician;
    // Each call uses captionHeight + tileHeight, 70 pixels, as heightOf expects, and m_tiles keeps
    // the order on screen.
    auto addTile = [this, column](const QString &title, HistoryTile *tile) {
        column->addWidget(captionOf(title, this));
        tile->setFixedHeight(tileHeight);
        column->addWidget(tile);
        m_tiles.append(tile);
    };
    for (const HistoryDocumentRef &ref : item.medicalPrescriptions) {
        // The tap may come long after construction: the callback copies the identifier, since ref
        // belongs to the caller's record, and checks that the row still exists.
        QPointer<ConsultationHistoryRow> self(this);
        const int id = ref.id;
        auto *tile = new HistoryTile(history::glyphOf(DocumentType::medicalPrescription),
                                     history::colourOf(DocumentType::medicalPrescription), ref.title, doctor,
                                     [self, id] {
                                         if (self)
                                             historyPreviews::openMedicationPrescription(self, id);
                                     },
                                     this);
        tile->setTrailing(new PrintDocumentButton(DocumentType::medicalPrescription, ref.id, ref.title, tile));
        addTile(ref.title, tile);
    }
    // Pointers avoid copying the lists; they point into item and are used only within this
    // constructor.
    const QList<QPair<DocumentType, const QList<HistoryDocumentRef> *>> textKinds = {
        {DocumentType::biologicalPrescription, &item.biologicalPrescriptions},
        {DocumentType::imagingPrescription, &item.imagingPrescriptions},
        {DocumentType::paramedicalPrescription, &item.paramedicalPrescriptions},
        {DocumentType::medicalLetter, &item.medicalLetters},
    };
    for (const auto &[kind, refs] : textKinds) {
        for (const HistoryDocumentRef &ref : *refs) {
            QPointer<ConsultationHistoryRow> self(this);
            const QString title = ref.title;
            // The text came with the history, so the preview is opened from this copy, where
            // medical prescriptions and external documents are opened by identifier.
            const QString html = ref.text;
            auto *tile = new HistoryTile(history::glyphOf(kind), history::colourOf(kind), ref.title, doctor,
                                         [self, title, html] {
                                             if (self)
                                                 historyPreviews::openTextPrescription(self, title, html);
                                         },
                                         this);
            tile->setTrailing(new PrintDocumentButton(DocumentType::basicPrescription, ref.id, ref.title, tile));
            addTile(ref.title, tile);
        }
    }
    for (const HistoryDocumentRef &ref : item.externalDocuments) {
        QPointer<ConsultationHistoryRow> self(this);
        const int id = ref.id;
        // The tile and its view button share this action, so both open the same document.
        auto open = [self, id] {
            if (self)
                historyPreviews::openExternalDocument(self, id);
        };
        auto *tile = new HistoryTile(history::glyphOf(DocumentType::externalDocument),
                                     history::colourOf(DocumentType::externalDocument), ref.title, ref.text, open,
                                     this);
        auto *view = new QToolButton(tile);
        view->setToolTip(QStringLiteral("Voir le document"));
        view->setIcon(theme::icon(history::viewGlyph, QColor(0x54, 0x6E, 0x7A), 20));
        view->setAutoRaise(true);
        view->setCursor(Qt::PointingHandCursor);
        // With the tile as context, the connection ends when the tile is destroyed.
        connect(view, &QToolButton::clicked, tile, open);
        tile->setTrailing(view);
        addTile(ref.title, tile);
    }
    // Dental cares get no action and no print button; a missing note becomes an empty text.
    for (const DentalCare &care : item.dentalCares) {
        auto *tile = new HistoryTile(history::dentalGlyph, QColor(0x00, 0x83, 0x8F), care.title,
                                     care.note.value_or(QString()), {}, this);
        addTile(care.title, tile);
    }
    // Takes up the spare 4 pixels, so the tiles keep to the top.
    column->addStretch(1);
}
