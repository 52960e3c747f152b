/*
 * Shows one medication prescription, fetched by its id, under a heading with a close button. A
 * RemoteView switches between placeholder rows, an error and the scroll area. The first showing of
 * the widget starts the load, and retry starts it again. load() sorts the outcome: a summary goes
 * to showPrescription(), a refusal is shown in the back-end's words, and another caught exception
 * is shown with its text after "Erreur". showPrescription() builds a new body each time and fills
 * the scroll area before the view switches to it.
 */
#include "consultations/history/MedicationPrescriptionPreview.h"

#include "frame/core/AppError.h"
#include "frame/net/ApiClient.h"
#include "frame/services/ServiceLocator.h"
#include "frame/theme/Theme.h"
#include "frame/ui/display/Breadcrumb.h"
#include "frame/ui/display/LoadErrorView.h"
#include "frame/ui/display/RemoteView.h"
#include "frame/ui/display/SidePanel.h"
#include "patients/treatments/MedicationPrescriptionUseCases.h"
#include "patients/treatments/PrescriptionSummary.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

constexpr char16_t previewCloseGlyph = 0xE5CD;

QLabel *previewPlainLabel(const QString &text, const QString &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // The back-end's texts are shown as they are: no markup, no link, no image.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    return label;
}

// One line of the prescription, or one advice: a bold title, an optional
// subtitle under it, an optional trailing text at the right.
QFrame *previewTile(const QString &title, const QString &subtitle, const QString &trailing, QWidget *parent)
{
    auto *tile = new QFrame(parent);
    tile->setObjectName(QStringLiteral("previewTile"));
    // The selector by name keeps the border on the tile itself; a rule without it would also reach
    // the labels inside.
    tile->setStyleSheet(QStringLiteral("#previewTile { background: white; border-bottom: 1px solid #ECEFF1; }"));
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    QLabel *heading =
        previewPlainLabel(title, QStringLiteral("font-size: 14px; font-weight: bold; color: #263238;"), tile);
    heading->setObjectName(QStringLiteral("previewTileTitle"));
    texts->addWidget(heading);
    // An empty subtitle or trailing text makes no label at all, so it leaves no blank line or gap.
    // The advice tiles pass both empty.
    if (!subtitle.isEmpty()) {
        QLabel *under = previewPlainLabel(subtitle, QStringLiteral("font-size: 13px; color: #546E7A;"), tile);
        under->setObjectName(QStringLiteral("previewTileSubtitle"));
        texts->addWidget(under);
    }
    row->addLayout(texts, 1);
    if (!trailing.isEmpty()) {
        QLabel *right = previewPlainLabel(trailing, QStringLiteral("font-size: 13px; font-weight: 600; color: #107ACA;"),
                                          tile);
        right->setObjectName(QStringLiteral("previewTileTrailing"));
        // The helper turns wrapping on; here it is turned off again so that the quantity stays on
        // one line while the title beside it wraps.
        right->setWordWrap(false);
        row->addWidget(right, 0, Qt::AlignVCenter);
    }
    return tile;
}

} // namespace

MedicationPrescriptionPreview::MedicationPrescriptionPreview(qint64 prescriptionId, QWidget *parent)
    : QWidget(parent), m_id(prescriptionId)
{
    setObjectName(QStringLiteral("medicationPrescriptionPreview"));
    // A subclass of QWidget paints the background of its style sheet only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#medicationPrescriptionPreview { background: white; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);

    auto *header = new QHBoxLayout;
    auto *heading = new QLabel(QStringLiteral("Aperçu de l'ordonnance"), this);
    heading->setObjectName(QStringLiteral("previewHeading"));
    heading->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold; color: #263238;"));
    header->addWidget(heading, 1);
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("closePreviewButton"));
    m_close->setIcon(theme::icon(previewCloseGlyph, QColor(0x37, 0x47, 0x4F), 20));
    m_close->setIconSize(QSize(20, 20));
    m_close->setToolTip(QStringLiteral("Fermer"));
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 6px; border-radius: 16px; }"
                                          "QToolButton:hover { background: #ECEFF1; }"));
    connect(m_close, &QToolButton::clicked, this, [this] { closePanel(this); });
    header->addWidget(m_close);
    column->addLayout(header);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("previewScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The body takes the width of the viewport, so long texts wrap instead of running off to the
    // side, where no scroll bar would reach them.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_remote = new RemoteView(m_scroll,
                              {QStringLiteral("Chargement de l'ordonnance…"),
                               QStringLiteral("Impossible de charger l'ordonnance")},
                              this);
    // A retry during a running load is dropped, so that two answers do not compete to fill the
    // view.
    connect(m_remote, &RemoteView::retryRequested, this, [this] {
        if (!m_loading)
            (void)load();
    });
    // The rows' skeleton says what is coming in the shape it will take.
    auto *placeholders = new QWidget;
    placeholders->setObjectName(QStringLiteral("previewPlaceholders"));
    auto *rows = new QVBoxLayout(placeholders);
    rows->setContentsMargins(0, 4, 0, 0);
    rows->setSpacing(14);
    // Even rows get bars 340 and 220 wide, odd ones 260 and 180, so that they look like lines of
    // differing length.
    for (int i = 0; i < 5; ++i) {
        auto *row = new QVBoxLayout;
        row->setSpacing(6);
        row->addWidget(skeletonBox(i % 2 ? 260 : 340, 16, placeholders));
        row->addWidget(skeletonBox(i % 2 ? 180 : 220, 12, placeholders));
        rows->addLayout(row);
    }
    rows->addStretch(1);
    m_remote->setPendingView(placeholders);
    column->addWidget(m_remote, 1);
}

// The text of the error on display, empty in any state but failed. A blank message gives way to
// the title, found by the object name "loadErrorTitle"; if no label bears that name, the result is
// empty.
QString MedicationPrescriptionPreview::errorText() const
{
    if (m_remote->state() != RemoteState::failed)
        return QString();
    const QString message = m_remote->errorView()->message();
    if (!message.trimmed().isEmpty())
        return message;
    auto *title = m_remote->errorView()->findChild<QLabel *>(QStringLiteral("loadErrorTitle"));
    return title ? title->text() : QString();
}

void MedicationPrescriptionPreview::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget can be hidden and shown again; only the first showing loads, and later ones keep
    // what is there.
    if (m_started)
        return;
    m_started = true;
    (void)load();
}

QCoro::Task<> MedicationPrescriptionPreview::load()
{
    QPointer<MedicationPrescriptionPreview> self(this);
    m_loading = true;
    m_remote->showLoading();
    // Three outcomes are kept apart: result is set when the call answered, refusal when the server
    // refused with a status, and raised holds the text of another caught exception.
    std::optional<ApiResult<PrescriptionSummary>> result;
    std::optional<QString> refusal; // a refused status: the back-end's own words, maybe none
    QString raised;
    try {
        QCoro::Task<ApiResult<PrescriptionSummary>> fetching =
            serviceLocator().get<GetMedicationPrescriptionUseCase>().call(m_id);
        result = co_await std::move(fetching);
    } catch (const ApiError &error) {
        // Only a refused status brings messages from the server, joined one to a line. An ApiError
        // of another kind is reported by its own text.
        if (error.kind() == ApiError::Kind::Status)
            refusal = error.serverMessages().join(QLatin1Char('\n'));
        else
            raised = error.text();
    } catch (const AppError &error) {
        raised = error.text();
    } catch (const std::exception &error) {
        raised = QString::fromUtf8(error.what());
    }
    // The preview may have been closed and deleted during the wait, so its members are touched
    // only after this check.
    if (!self)
        co_return;
    // Cleared before the outcome is shown: if it stayed set, the retry button of the error view
    // would do nothing.
    m_loading = false;
    if (result && result->succeeded && result->data) {
        showPrescription(*result->data);
        co_return;
    }
    // A refused read carries no prescription: its message under the title,
    // or the title alone.
    if (result)
        refusal = result->joinedMessages();
    // What counts is that refusal is set, not that it has text. One made only of spaces is trimmed
    // to an empty message, and errorText() then falls back on the title.
    if (refusal) {
        m_remote->showFailed(refusal->trimmed());
        co_return;
    }
    // Reached when the call threw something other than a refused status. The no-break space keeps
    // the colon on the line of the word before it.
    m_remote->showFailed(QStringLiteral("Erreur\u00a0: ") + raised);
}

void MedicationPrescriptionPreview::showPrescription(const PrescriptionSummary &prescription)
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("previewBody"));
    body->setStyleSheet(QStringLiteral("#previewBody { background: white; }"));
    auto *inner = new QVBoxLayout(body);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    int count = 0;
    for (const PrescriptionSummaryLine &line : prescription.lines) {
        // Numbering starts at 1 and follows the order of the lines. A first line X, marked
        // longTermIllness and with 2 packages, reads "1 - X (ALD)" with "2 boîte(s)" at the right.
        QString title = QString::number(++count) + QStringLiteral(" - ") + line.medicationName;
        if (line.longTermIllness)
            title += QStringLiteral(" (ALD)");
        inner->addWidget(previewTile(title, line.posology,
                                     QString::number(line.packageQuantity) + QStringLiteral(" boîte(s)"), body));
    }
    // Without advice the heading is left out too.
    if (!prescription.adviceLines.isEmpty()) {
        QLabel *advice = previewPlainLabel(QStringLiteral("Conseils"),
                                           QStringLiteral("font-size: 16px; font-weight: bold; color: #263238;"
                                                          " padding: 18px 12px 6px 12px;"),
                                           body);
        advice->setObjectName(QStringLiteral("previewAdviceHeading"));
        inner->addWidget(advice);
        for (const PrescriptionSummaryAdvice &a : prescription.adviceLines)
            inner->addWidget(previewTile(a.advice, QString(), QString(), body));
    }
    // The scroll area stretches a short body to its own height; this takes up the spare room and
    // keeps the tiles at the top.
    inner->addStretch(1);
    // The scroll area takes ownership of the body and deletes the one it held before, so a
    // repeated load leaves no old body behind.
    m_scroll->setWidget(body);
    m_remote->showLoaded();
}
