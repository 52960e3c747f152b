/*
 * Hosts invoicing content in one of two surfaces, a modal dialog or a full page with its own title
 * bar. The content does not need to know which one holds it: closeInvoiceSurface climbs the parent
 * widgets and finishes the surface it finds. When the user tries to close a surface that has a
 * close-request handler, the handler is called and the surface stays open until finish is called.
 * Calling finish bypasses that handler.
 */
#include "invoicing/InvoiceSurfaces.h"

#include "frame/shell/PageFrame.h"
#include "frame/theme/Theme.h"
#include "frame/ui/display/SidePanel.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

InvoiceDialog::InvoiceDialog(QWidget *context, const QString &title, QWidget *content, double widthShare,
                             double heightShare)
    : QDialog(context ? context->window() : nullptr)
    , m_title(title)
    , m_content(content)
{
    setObjectName(QStringLiteral("invoiceDialog"));
    setWindowTitle(title);
    setModal(true);
    // The dialog deletes itself once closed, so it must be created with new and its pointer not
    // used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(QStringLiteral("#invoiceDialog { background: #FAFAFA; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    // Markup in a title is shown as typed rather than interpreted.
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    heading->setStyleSheet(QStringLiteral("font-size: 19px; font-weight: bold; color: rgba(0,0,0,222);"));
    column->addWidget(heading);
    // The dialog now owns the content, and InvoiceDialog::of can reach the dialog from inside it.
    content->setParent(this);
    column->addWidget(content, 1);
    // Without a context the shares apply to 1280 by 800: shares of 0.5 and 0.75 give 640 by 600.
    const QSize window = context && context->window() ? context->window()->size() : QSize(1280, 800);
    resize(int(window.width() * widthShare), int(window.height() * heightShare));
}

void InvoiceDialog::finish()
{
    // Raised before accept, so that a reject or close event arriving during the closing goes
    // through instead of asking the handler again.
    m_finishing = true;
    QDialog::accept();
}

InvoiceDialog *InvoiceDialog::of(QWidget *widget)
{
    // Starts at the widget itself; a null widget gives null.
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (auto *dialog = qobject_cast<InvoiceDialog *>(w))
            return dialog;
    return nullptr;
}

// Escape arrives here. With a handler set the dialog stays open, and the handler decides whether
// to call finish.
void InvoiceDialog::reject()
{
    if (m_finishing || !m_onCloseRequest) {
        QDialog::reject();
        return;
    }
    m_onCloseRequest();
}

void InvoiceDialog::closeEvent(QCloseEvent *event)
{
    if (m_finishing || !m_onCloseRequest) {
        QDialog::closeEvent(event);
        return;
    }
    // Refused before the handler runs, so the window stays open unless the handler itself finishes
    // the dialog.
    event->ignore();
    m_onCloseRequest();
}

InvoiceFullPage::InvoiceFullPage(const QString &title, QWidget *content, std::function<void(bool)> onClosed)
    : m_title(title)
    , m_content(content)
    , m_onClosed(std::move(onClosed))
{
    setObjectName(QStringLiteral("invoiceFullPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#invoiceFullPage { background: #FAFAFA; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("fullPageBar"));
    bar->setFixedHeight(56);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#fullPageBar { background: white; border-bottom: 1px solid #E0E0E0; }"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 16, 0);
    auto *close = new QToolButton(bar);
    close->setObjectName(QStringLiteral("fullPageClose"));
    close->setToolTip(QStringLiteral("Fermer"));
    close->setIcon(theme::icon(theme::glyph::close, QColor(0x42, 0x42, 0x42), 24));
    close->setIconSize(QSize(24, 24));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 20px; padding: 8px; }"
                                        "QToolButton:hover { background: #EEEEEE; }"));
    connect(close, &QToolButton::clicked, this, [this] {
        if (m_onCloseRequest)
            m_onCloseRequest();
        else
            finish(false);
    });
    row->addWidget(close);
    auto *heading = new QLabel(title, bar);
    heading->setObjectName(QStringLiteral("fullPageTitle"));
    heading->setTextFormat(Qt::PlainText);
    heading->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 600;"));
    row->addWidget(heading, 1);
    column->addWidget(bar);
    content->setParent(this);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 12, 12, 12);
    body->addWidget(content);
    column->addLayout(body, 1);
}

// A page destroyed without finish, for instance along with its parent, still reports false, so the
// opener gets its answer.
InvoiceFullPage::~InvoiceFullPage()
{
    if (!m_closed && m_onClosed) {
        m_closed = true;
        m_onClosed(false);
    }
}

// Only the first call counts, so onClosed runs at most once.
void InvoiceFullPage::finish(bool result)
{
    if (m_closed)
        return;
    m_closed = true;
    // Moved to a local because closing the panel may destroy this page; no member is touched after
    // closePanel.
    std::function<void(bool)> onClosed = std::move(m_onClosed);
    closePanel(this);
    if (onClosed)
        onClosed(result);
}

InvoiceFullPage *InvoiceFullPage::of(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (auto *page = qobject_cast<InvoiceFullPage *>(w))
            return page;
    return nullptr;
}

void InvoiceFullPage::open(QWidget *context, InvoiceFullPage *page)
{
    PageFrame *frame = PageFrame::of(context);
    // Outside a PageFrame the page keeps its own minimum height.
    if (frame)
        page->setMinimumHeight(frame->height());
    // The page is already built, so the factory only hands it over.
    openFullPage([page] { return page; }, context);
}

// The result reaches only a full page; a dialog is always accepted. A widget inside neither
// surface is left alone.
void closeInvoiceSurface(QWidget *widget, bool result)
{
    if (InvoiceDialog *dialog = InvoiceDialog::of(widget)) {
        dialog->finish();
        return;
    }
    if (InvoiceFullPage *page = InvoiceFullPage::of(widget))
        page->finish(result);
}
