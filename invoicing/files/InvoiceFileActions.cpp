/*
 * Fetches the PDF of an invoice or of a care sheet and shows it, in a dialog on a wide window and
 * on a full page on a narrow one, with failures reported as a toast. The buttons start this work
 * through FileActionButton::run(), which refuses a second action while one is under way and shows
 * a spinner until the coroutine ends. They pass themselves as the screen, so a button that is
 * destroyed or hidden during the request leaves its document unopened.
 */
#include "invoicing/files/InvoiceFileActions.h"

#include "frame/services/ServiceLocator.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/BusyIndicator.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/Toast.h"
#include "frame/ui/pdf/PdfPreview.h"
#include "invoicing/InvoiceSurfaces.h"
#include "invoicing/InvoiceUseCases.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr char16_t printGlyph = 0xE8AD;       // print
constexpr char16_t careSheetGlyph = 0xE873;   // description

const QString unreadablePdf = QStringLiteral("Le document PDF est illisible.");

void warn(QWidget *screen, const QString &message)
{
    showToast(screen, NotificationVelmorType::warning, QStringLiteral("Erreur"), message);
}

// The dialog of a document: the preview and "Fermer".
void openDocumentDialog(QWidget *screen, const QString &title, const QByteArray &bytes, const QString &fileName,
                        const QString &subject)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("documentDialogContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *preview = new PdfPreview(bytes, fileName, content);
    preview->setSubject(subject);
    column->addWidget(preview, 1);
    auto *row = new QHBoxLayout;
    row->addStretch();
    // The callback holds a guarded pointer, so a click handled after the content has gone does
    // nothing.
    QPointer<QWidget> guard(content);
    auto *close = new LoadingButton(QStringLiteral("Fermer"), [guard]() -> QCoro::Task<> {
        if (guard)
            closeInvoiceSurface(guard);
        co_return;
    }, content);
    close->setObjectName(QStringLiteral("closeDocumentButton"));
    row->addWidget(close);
    column->addLayout(row);
    auto *dialog = new InvoiceDialog(screen, title, content, 0.8, 0.8);
    dialog->setObjectName(QStringLiteral("documentDialog"));
    dialog->open();
}

void openDocumentPage(QWidget *screen, const QString &title, const QByteArray &bytes, const QString &fileName,
                      const QString &subject)
{
    auto *preview = new PdfPreview(bytes, fileName);
    preview->setSubject(subject);
    auto *page = new InvoiceFullPage(title, preview, {});
    page->setObjectName(QStringLiteral("documentPage"));
    InvoiceFullPage::open(screen, page);
}

} // namespace

// The patient name is taken by value because the coroutine outlives the call that started it. It
// becomes the subject of the preview.
QCoro::Task<> showInvoiceFile(QWidget *screen, int invoiceId, QString patientName)
{
    QPointer<QWidget> guard(screen);
    // Measured before the request, so resizing the window during generation does not change the
    // choice made below: 600 opens the dialog, 599 the full page.
    const int width = screen && screen->window() ? screen->window()->width() : 0;
    ApiResult<InvoiceFile> result;
    // An exception's text is only kept here; it is shown after the check that the screen is still
    // there and visible.
    QString raised;
    try {
        result = co_await serviceLocator().get<GenerateInvoiceFile>().call(invoiceId);
    } catch (const std::exception &error) {
        raised = errorText(error);
    } catch (...) {
        raised = QStringLiteral("Une erreur s'est produite.");
    }
    // A screen that has gone, or that the user has left, opens nothing.
    if (!guard || !guard->isVisible())
        co_return;
    if (!raised.isEmpty()) {
        warn(guard, raised);
        co_return;
    }
    // Success without data also ends in the warning, which makes the dereferences below valid.
    if (!result.succeeded || !result.data) {
        warn(guard, result.joinedMessages());
        co_return;
    }
    const std::optional<QByteArray> bytes = decodePdfContent(result.data->fileContent);
    if (!bytes) {
        warn(guard, unreadablePdf);
        co_return;
    }
    if (width >= 600)
        openDocumentDialog(guard, QStringLiteral("Génération de la facture"), *bytes, result.data->fileName,
                           patientName);
    else
        openDocumentPage(guard, QStringLiteral("Facture"), *bytes, result.data->fileName, patientName);
}

// Follows the same path as showInvoiceFile(), for one care sheet type. An exception is folded into
// a failed result, so both kinds of error share one warning.
QCoro::Task<> showCareSheetFile(QWidget *screen, int invoiceId, HealthCareType type, QString patientName)
{
    QPointer<QWidget> guard(screen);
    ApiResult<CareSheetFile> result;
    try {
        result = co_await serviceLocator().get<GenerateCareSheetFile>().call(invoiceId, type);
    } catch (const std::exception &error) {
        result = ApiResult<CareSheetFile>::failure(errorText(error));
    }
    // Must precede every use of the screen, which may have been destroyed or hidden during the
    // await.
    if (!guard || !guard->isVisible())
        co_return;
    if (!result.succeeded || !result.data) {
        warn(guard, result.joinedMessages());
        co_return;
    }
    const std::optional<QByteArray> bytes = decodePdfContent(result.data->fileContent);
    if (!bytes) {
        warn(guard, unreadablePdf);
        co_return;
    }
    // Read once the answer has arrived, so the window's current width decides here.
    const int width = guard->window() ? guard->window()->width() : 0;
    if (width >= 600)
        openDocumentDialog(guard, QStringLiteral("Génération de la feuille de soin"), *bytes,
                           QStringLiteral("Feuille de soin ") + enums::name(type), patientName);
    else
        openDocumentPage(guard, QStringLiteral("Feuille de soin"), *bytes, QStringLiteral("Feuille de soin"),
                         patientName);
}

FileActionButton::FileActionButton(QWidget *parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(20, 20));
    setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 15px; padding: 5px; }"
                                 "QToolButton:hover { background: #E3F0FA; }"
                                 "QToolButton::menu-indicator { image: none; }"));
    // A child laid over the button rather than an icon. It must exist before the first resize, as
    // resizeEvent() uses it unchecked.
    m_spinner = new BusyIndicator(18, theme::primary, this);
    m_spinner->hide();
}

void FileActionButton::resizeEvent(QResizeEvent *event)
{
    QToolButton::resizeEvent(event);
    const QSize hint = m_spinner->sizeHint();
    // Centres the spinner: in a button 30 px wide, a hint of 18 puts its left edge at 6.
    m_spinner->setGeometry((width() - hint.width()) / 2, (height() - hint.height()) / 2, hint.width(), hint.height());
}

void FileActionButton::setBusy(bool busy)
{
    // More than a shortcut: a second setBusy(true) would save the blank icon over the real one,
    // and the button would stay empty afterwards.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy) {
        m_icon = icon();
        setIcon(QIcon());
    } else {
        // Puts back the icon saved on entry, so an icon set while busy is lost.
        setIcon(m_icon);
    }
    m_spinner->setVisible(busy);
    Q_EMIT busyChanged(busy);
}

// Clicks made during an action are dropped, not queued. The button stays enabled, so this test is
// what prevents two runs at once.
void FileActionButton::run(std::function<QCoro::Task<>()> action)
{
    if (m_busy || !action)
        return;
    (void)runSteps(std::move(action));
}

// `action` is held by value for a reason: a lambda coroutine reads its captures from the closure
// object, which therefore has to live in this frame until the await is over.
QCoro::Task<> FileActionButton::runSteps(std::function<QCoro::Task<>()> action)
{
    QPointer<FileActionButton> self(this);
    setBusy(true);
    // Whatever the action throws ends here, so that the busy state is cleared after a failure too.
    try {
        co_await action();
    } catch (...) {
    }
    // The button can be deleted while the action is suspended, for instance with the row or page
    // that holds it.
    if (self)
        self->setBusy(false);
}

PrintInvoiceButton::PrintInvoiceButton(int invoiceId, QWidget *parent)
    : FileActionButton(parent)
{
    setObjectName(QStringLiteral("printInvoiceButton"));
    setToolTip(QStringLiteral("Imprimer la facture"));
    setAccessibleName(toolTip());
    setIcon(theme::icon(printGlyph, theme::primary, 20));
    connect(this, &QToolButton::clicked, this, [this, invoiceId] {
        QPointer<PrintInvoiceButton> self(this);
        // In a local: GCC 12 destroys a temporary of a co_await expression twice.
        const QString patient = patientName();
        // The guarded pointer turns null if the button goes away, and the file coroutine then
        // stops without opening anything.
        run([self, invoiceId, patient]() -> QCoro::Task<> { co_await showInvoiceFile(self, invoiceId, patient); });
    });
}

CareSheetMenuButton::CareSheetMenuButton(int invoiceId, QWidget *parent)
    : FileActionButton(parent)
    , m_invoiceId(invoiceId)
{
    setObjectName(QStringLiteral("careSheetMenuButton"));
    setToolTip(QStringLiteral("Feuille de soin"));
    setAccessibleName(toolTip());
    setIcon(theme::icon(careSheetGlyph, QColor(0x6A, 0x1B, 0x9A), 20));
    // A press opens the menu at once; the work starts from the triggered action and not from a
    // click on the button.
    setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("careSheetMenu"));
    // One entry per enumerator, so a new type appears without a change here. The cast needs the
    // values to run from 0 without gaps.
    for (int i = 0; i < enums::count<HealthCareType>(); ++i) {
        const auto type = HealthCareType(i);
        QAction *action = menu->addAction(enums::name(type));
        action->setObjectName(QStringLiteral("careSheet") + enums::name(type));
        connect(action, &QAction::triggered, this, [this, type] { choose(type); });
    }
    setMenu(menu);
}

// The id and name are copied before the run starts, so the coroutine does not read members of a
// button that may be gone.
void CareSheetMenuButton::choose(HealthCareType type)
{
    QPointer<CareSheetMenuButton> self(this);
    const int id = m_invoiceId;
    const QString patient = patientName();
    run([self, id, type, patient]() -> QCoro::Task<> { co_await showCareSheetFile(self, id, type, patient); });
}
