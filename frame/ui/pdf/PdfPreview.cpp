/*
 * Shows a PDF held in memory under a toolbar and runs its navigation, zoom, save and print. The
 * bytes go into a buffer that the page engine reads from, so the buffer is opened before the
 * engine is made and outlives it. Toolbar presses act on the engine, or start one of two
 * coroutines that hand the bytes to a use case or print sink from the service locator. Both
 * coroutines report through one shared status, and a serial number decides which pending timer may
 * bring it back to idle. Without an engine the widget still works: page queries fall back to fixed
 * values and a message replaces the pages.
 */
#include "frame/ui/pdf/PdfPreview.h"

#include "frame/core/Clock.h"
#include "frame/files/FileRepository.h"
#include "frame/services/ServiceLocator.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/BusyIndicator.h"
#include "frame/ui/display/Toast.h"
#include "frame/core/AppError.h"
#include "frame/ui/pdf/PdfPages.h"
#include "frame/ui/pdf/PrintSink.h"
#include "frame/ui/pdf/SaveFileUseCase.h"
#include "frame/text/PlainText.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

namespace glyph {
constexpr char16_t previous = 0xE408;
constexpr char16_t next = 0xE409;
constexpr char16_t zoomIn = 0xE8FF;
constexpr char16_t zoomOut = 0xE900;
constexpr char16_t singlePage = 0xE8ED; // view_day
constexpr char16_t continuous = 0xE8E9; // view_agenda
constexpr char16_t download = 0xE2C4;
constexpr char16_t print = 0xE8AD;
constexpr char16_t done = 0xE86C;
constexpr char16_t failed = 0xE5C9;
} // namespace glyph

const QColor barColour(0x26, 0x32, 0x38);
// Tints the toolbar buttons and the busy indicator; the done and failed marks bring their own
// colours.
const QColor iconColour(0xEC, 0xEF, 0xF1);

// The line belongs to the given parent, but the caller still has to place it in a layout.
QFrame *separator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedSize(1, 24);
    line->setStyleSheet(QStringLiteral("background: #607D8B; border: none;"));
    return line;
}

} // namespace

// Lays the name out at the given width, then rebuilds it as one string or as two joined by an
// explicit newline. A name that does not fit keeps its first line whole and loses the end of its
// second.
QString PdfPreview::twoLinesOf(const QString &name, const QFont &font, int width)
{
    // Two lines can hold no more than one character per pixel: only that much
    // of the name is laid out, once, however long the name the server sent.
    const qsizetype cap = 2 * qMax(1, width);
    // At the toolbar's 110 pixels the cap is 220: of a 300-character name the first 220 are laid
    // out, and the name counts as cut whatever they measure.
    QString text = name.left(cap);
    // Cutting between the halves of a surrogate pair would leave a lone high half, which is
    // dropped. back() is reached only for a shortened name, and the cap is at least 2, so the text
    // is not empty there.
    if (text.size() < name.size() && text.back().isHighSurrogate())
        text.chop(1);
    const bool cut = text.size() < name.size();
    // The two lines are ours to break: line breaks of the name are blanks.
    for (QChar &c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');

    QTextLayout layout(text, font);
    QTextOption option;
    // A long name without blanks has no word boundary to break at, so breaking anywhere is allowed
    // too.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QTextLine> lines;
    // Only two lines are shown; a third one is asked for just to learn that the name overflows.
    for (int i = 0; i < 3; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width decides how many characters the line takes, so it is set before the next line
        // is created.
        line.setLineWidth(width);
        lines.append(line);
    }
    layout.endLayout();
    if (lines.isEmpty())
        return text;

    // Trimming removes the blank at which the line was wrapped.
    const QString first = text.mid(lines[0].textStart(), lines[0].textLength()).trimmed();
    if (lines.size() == 1 && !cut)
        return first;
    // Runs to the end of the laid-out text, not just of the second line, so that the elision below
    // has the overflow to cut.
    const QString rest = text.mid(lines[0].textStart() + lines[0].textLength()).trimmed();
    if (lines.size() == 2 && !cut)
        return first + QLatin1Char('\n') + rest;
    // The second line ends with the ellipsis, also when what was laid out fits.
    const QFontMetrics metrics(font);
    const QString ellipsis = QStringLiteral("…");
    // Room for the ellipsis is held back, so adding it by hand still fits. With a width of 110 and
    // an ellipsis of 10, a rest 95 wide passes the limit of 100 whole and becomes 105; a rest of
    // 130 comes back already elided.
    QString second = metrics.elidedText(rest, Qt::ElideRight, width - metrics.horizontalAdvance(ellipsis));
    if (!second.endsWith(ellipsis))
        second += ellipsis;
    return first + QLatin1Char('\n') + second;
}

// Builds the toolbar first, then the page area. An engine that cannot be made does not fail the
// construction: m_pages stays null and the reason is shown where the pages would be.
PdfPreview::PdfPreview(QByteArray bytes, QString fileName, QWidget *parent)
    : QWidget(parent)
    , m_bytes(std::move(bytes))
    , m_fileName(std::move(fileName))
{
    setObjectName(QStringLiteral("pdfPreview"));
    // QBuffer takes new data only while it is closed, so this comes before open().
    m_buffer.setData(m_bytes);
    m_buffer.open(QIODevice::ReadOnly);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pdfToolbar"));
    bar->setFixedHeight(50);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#pdfToolbar { background: %1; }"
                                      "QToolButton { border: none; border-radius: 17px; padding: 5px; }"
                                      "QToolButton:hover { background: #37474F; }")
                           .arg(barColour.name()));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(4);

    m_name = new QLabel(bar);
    m_name->setObjectName(QStringLiteral("pdfFileName"));
    m_name->setTextFormat(Qt::PlainText);
    m_name->setWordWrap(true);
    m_name->setFixedWidth(110);
    m_name->setMaximumHeight(34);
    m_name->setStyleSheet(QStringLiteral("color: #CFD8DC; font-size: 12px;"));
    // Applies the 12px font of the style sheet now; otherwise the name would be measured and
    // broken with the default font.
    m_name->ensurePolished();
    const QString shown = twoLinesOf(m_fileName, m_name->font(), m_name->width());
    m_name->setText(shown);
    // The tooltip is given the whole name, since the label may show only part of it.
    m_name->setToolTip(plainToolTip(m_fileName));
    row->addWidget(m_name);
    row->addStretch(1);

    QToolButton *previous = addButton(bar, glyph::previous, QStringLiteral("Page précédente"));
    // The buttons are not disabled at the ends: on page 0 this asks for -1, and on the last page
    // the next button asks for pageCount(). goToPage ignores both.
    connect(previous, &QToolButton::clicked, this, [this] { goToPage(currentPage() - 1); });
    row->addWidget(previous);
    QToolButton *next = addButton(bar, glyph::next, QStringLiteral("Page suivante"));
    connect(next, &QToolButton::clicked, this, [this] { goToPage(currentPage() + 1); });
    row->addWidget(next);
    row->addSpacing(6);
    row->addWidget(separator(bar));
    row->addSpacing(6);
    QToolButton *zoomIn = addButton(bar, glyph::zoomIn, QStringLiteral("Zoom avant"));
    connect(zoomIn, &QToolButton::clicked, this, [this] { zoomBy(zoomStep); });
    row->addWidget(zoomIn);
    QToolButton *zoomOut = addButton(bar, glyph::zoomOut, QStringLiteral("Zoom arrière"));
    connect(zoomOut, &QToolButton::clicked, this, [this] { zoomBy(-zoomStep); });
    row->addWidget(zoomOut);
    row->addSpacing(6);
    row->addWidget(separator(bar));
    row->addSpacing(6);
    m_mode = addButton(bar, glyph::singlePage, QStringLiteral("Mode de présentation"));
    connect(m_mode, &QToolButton::clicked, this, &PdfPreview::switchMode);
    row->addWidget(m_mode);
    row->addStretch(1);

    m_busy = new BusyIndicator(20, iconColour, bar);
    m_busy->setObjectName(QStringLiteral("pdfBusy"));
    m_busy->hide();
    row->addWidget(m_busy);
    m_statusMark = new QLabel(bar);
    m_statusMark->setObjectName(QStringLiteral("pdfStatusMark"));
    m_statusMark->setFixedSize(24, 24);
    m_statusMark->hide();
    row->addWidget(m_statusMark);
    m_download = addButton(bar, glyph::download, QStringLiteral("Télécharger"));
    // The task handle is dropped: a QCoro task starts at once and runs on without it. Nobody
    // awaits the result, so save() reports failures itself.
    connect(m_download, &QToolButton::clicked, this, [this] { (void)save(); });
    row->addWidget(m_download);
    m_print = addButton(bar, glyph::print, QStringLiteral("Imprimer"));
    connect(m_print, &QToolButton::clicked, this, [this] { (void)print(); });
    row->addWidget(m_print);
    column->addWidget(bar);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("pdfFrame"));
    frame->setStyleSheet(QStringLiteral("#pdfFrame { border: 1px solid #BDBDBD; background: #ECEFF1; }"));
    auto *frameLayout = new QStackedLayout(frame);
    frameLayout->setContentsMargins(1, 1, 1, 1);
    QString engineError;
    try {
        m_pages.reset(PdfPages::make(&m_buffer, frame));
        frameLayout->addWidget(m_pages->view());
    } catch (const std::exception &error) {
        // Becomes the text of the label below. If the engine was made but cannot show the
        // document, this stays empty and the default text is used.
        engineError = errorText(error);
    }
    // Bytes that are not a PDF say so rather than showing a blank page.
    m_unreadable = new QLabel(engineError.isEmpty() ? QStringLiteral("Le document PDF est illisible.") : engineError,
                              frame);
    m_unreadable->setObjectName(QStringLiteral("pdfUnreadable"));
    m_unreadable->setAlignment(Qt::AlignCenter);
    m_unreadable->setStyleSheet(QStringLiteral("color: #C62828; font-size: 15px;"));
    frameLayout->addWidget(m_unreadable);
    // isReadable() is false without an engine, so view() is asked for only when m_pages exists.
    frameLayout->setCurrentWidget(isReadable() ? m_pages->view() : m_unreadable);
    column->addWidget(frame, 1);
}

// The view widget is a child of the frame and is deleted later, by the QWidget destructor, when
// the members are already gone. Ending the engine first detaches it from the document.
PdfPreview::~PdfPreview()
{
    // The view lets go of the document before the buffer under it goes.
    m_pages.reset();
}

// The tooltip doubles as accessible name and as the key button() searches by, so each button needs
// a different one. The bar owns the button; m_buttons only remembers it, and the caller adds it to
// the row.
QToolButton *PdfPreview::addButton(QWidget *bar, char16_t glyph, const QString &toolTip)
{
    auto *button = new QToolButton(bar);
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    button->setIcon(theme::icon(glyph, iconColour, 24));
    button->setIconSize(QSize(24, 24));
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
    m_buttons.append(button);
    return button;
}

// Matches the exact French tooltip text and gives null when no button carries it.
QToolButton *PdfPreview::button(const QString &toolTip) const
{
    for (QToolButton *b : m_buttons)
        if (b->toolTip() == toolTip)
            return b;
    return nullptr;
}

// Pages count from 0, so 0 means the first page as well as no engine; pageCount() tells the two
// apart.
int PdfPreview::currentPage() const
{
    return m_pages ? m_pages->currentPage() : 0;
}

int PdfPreview::pageCount() const
{
    return m_pages ? m_pages->pageCount() : 0;
}

qreal PdfPreview::zoomFactor() const
{
    return m_pages ? m_pages->zoomFactor() : 1.0;
}

bool PdfPreview::isReadable() const
{
    return m_pages && m_pages->isReadable();
}

void PdfPreview::goToPage(int page)
{
    // Also covers the missing engine: pageCount() is then 0, every page is refused, and m_pages is
    // not dereferenced.
    if (page < 0 || page >= pageCount())
        return;
    m_pages->jumpTo(page);
}

void PdfPreview::zoomBy(qreal step)
{
    // Steps are added, not multiplied: from 1.0 one press reaches the lower limit of 0.5, and
    // eight presses the upper limit of 5.0. Further presses stay at the limit.
    if (m_pages)
        m_pages->setZoomFactor(std::clamp(m_pages->zoomFactor() + step, smallestZoom, largestZoom));
}

void PdfPreview::switchMode()
{
    m_continuous = !m_continuous;
    // Read before the mode changes, because the change may move the view; the jump at the end
    // returns to this page.
    const int page = currentPage();
    if (m_pages)
        m_pages->setContinuous(m_continuous);
    m_mode->setIcon(theme::icon(m_continuous ? glyph::continuous : glyph::singlePage, iconColour, 24));
    goToPage(page);
}

// The one place where the status changes. Each call raises the serial, even when the status stays
// the same, so timers started earlier no longer match.
void PdfPreview::setStatus(PdfPreviewStatus status)
{
    m_status = status;
    ++m_statusSerial;
    m_busy->setVisible(status == PdfPreviewStatus::busy);
    // The mark is hidden for idle and busy, so its old pixmap can stay in place until the next
    // done or error replaces it.
    m_statusMark->setVisible(status == PdfPreviewStatus::done || status == PdfPreviewStatus::error);
    if (status == PdfPreviewStatus::done)
        m_statusMark->setPixmap(theme::icon(glyph::done, QColor(0x66, 0xBB, 0x6A), 24).pixmap(24, 24));
    else if (status == PdfPreviewStatus::error)
        m_statusMark->setPixmap(theme::icon(glyph::failed, QColor(0xEF, 0x53, 0x50), 24).pixmap(24, 24));
    Q_EMIT statusChanged(status);
}

void PdfPreview::idleLater()
{
    // The timer belongs to the preview: closing it before the second is up
    // simply cancels the return to idle. A later press restarts the count.
    const quint64 serial = m_statusSerial;
    // Say a save ends with the serial at 5 and the timer keeps 5. A print pressed 400 ms later
    // sets busy and raises it to 6, so the timer finds a mismatch and leaves the indicator
    // turning.
    QTimer::singleShot(1000, this, [this, serial] {
        if (serial == m_statusSerial)
            setStatus(PdfPreviewStatus::idle);
    });
}

// Worked out at each call, so a subject set after construction counts, and so does the day of the
// save rather than the day of opening.
QString PdfPreview::proposedSaveName() const
{
    return FileRepository::pdfFileName({m_subject, m_fileName}, appClock().today());
}

// Everything needed from the preview is taken before the await. The preview may be closed while
// the dialog is open, so no member is touched afterwards until the QPointer has been checked.
QCoro::Task<> PdfPreview::save()
{
    QPointer<PdfPreview> self(this);
    // One save at a time: a second press while the dialog is open would
    // write the same file twice.
    if (m_saving)
        co_return;
    m_saving = true;
    m_download->setEnabled(false);
    setStatus(PdfPreviewStatus::busy);
    const QByteArray bytes = m_bytes;
    bool failed = false;
    ApiResult<bool> result;
    try {
        // The task is made before it is awaited: GCC 12 destroys an aggregate
        // temporary of a co_await expression twice.
        SaveFileParams params{bytes, proposedSaveName()};
        QCoro::Task<ApiResult<bool>> saving = serviceLocator().get<SaveFileUseCase>().call(std::move(params));
        result = co_await std::move(saving);
    } catch (...) {
        // Only a local is set here, because the preview may already be gone. An exception and an
        // unsuccessful result end in the same message.
        failed = true;
    }
    if (!self)
        co_return;
    m_saving = false;
    m_download->setEnabled(true);
    // Three outcomes: an exception or a failed result shows the error mark and a toast; success
    // with true shows the done mark; success with false or without data goes straight to idle,
    // with no mark.
    if (failed || !result.succeeded) {
        setStatus(PdfPreviewStatus::error);
        showToast(this, NotificationVelmorType::error, QStringLiteral("Erreur lors de l'enregistrement"),
                  QStringLiteral("Le fichier n'a pas pu être enregistré."));
    } else
        setStatus(result.data.value_or(false) ? PdfPreviewStatus::done : PdfPreviewStatus::idle);
    // Comes after setStatus, so that the timer captures the serial of the status just shown.
    idleLater();
}

// Follows the same pattern as save(), but with a flag of its own: a running save does not block a
// print. The status they share shows whichever changed it last.
QCoro::Task<> PdfPreview::print()
{
    QPointer<PdfPreview> self(this);
    if (m_printing)
        co_return;
    m_printing = true;
    m_print->setEnabled(false);
    setStatus(PdfPreviewStatus::busy);
    const QByteArray bytes = m_bytes;
    bool failed = false;
    // Filled only from a std::exception; anything else thrown leaves it empty and the toast falls
    // back to its general text.
    QString reason;
    try {
        QCoro::Task<> printing = serviceLocator().get<PrintSink>().print(bytes, QStringLiteral("Document"));
        co_await std::move(printing);
    } catch (const std::exception &error) {
        failed = true;
        reason = errorText(error);
    } catch (...) {
        failed = true;
    }
    if (!self)
        co_return;
    m_printing = false;
    m_print->setEnabled(true);
    // A sink that returns without throwing counts as finished. PrinterPrintSink also does so when
    // its dialog is cancelled, so a cancelled print ends like a completed one.
    if (failed) {
        setStatus(PdfPreviewStatus::error);
        showToast(this, NotificationVelmorType::error, QStringLiteral("Erreur lors de l'impression"),
                  reason.isEmpty() ? QStringLiteral("Le document n'a pas pu être imprimé.") : reason);
    } else {
        // A finished print shows no mark: the indicator turns until the second is up.
        ++m_statusSerial;
    }
    // After a success the serial was raised without setStatus, so a timer started by a save during
    // the print no longer matches, and this one ends the busy state.
    idleLater();
}
