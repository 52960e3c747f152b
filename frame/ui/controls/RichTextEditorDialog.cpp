/*
 * Builds the large prescription editor and the modal window that carries it. open() creates the
 * window, puts the content widget in it and returns without waiting; edits reach the caller
 * through the onChanged handed to the HTML editor. Both buttons of the content end in
 * closeDialog(), which runs the caller's onClose, then unlocks the window with allowClose() and
 * accepts it. Until then the window ignores reject() and turns its own close event into a click on
 * the content's close icon.
 */
#include "frame/ui/controls/RichTextEditorDialog.h"

#include "frame/ui/controls/ControlIcons.h"
#include "frame/ui/controls/HtmlEditor.h"
#include "frame/ui/controls/LoadingButton.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QSize windowSizeOf(QWidget *context)
{
    // Without a context the sizes are worked out from an assumed window of 1280 by 800.
    QWidget *window = context ? context->window() : nullptr;
    return window ? window->size() : QSize(1280, 800);
}

} // namespace

RichTextEditorDialog::RichTextEditorDialog(QString html, std::function<void(const QString &)> onChanged,
                                           std::function<void()> onClose, QSize window, QWidget *parent)
    : QWidget(parent)
    , m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("richTextEditorDialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);

    auto *top = new QHBoxLayout;
    // Balances the close button on the right, so that the title sits in the true centre: a 22 px
    // icon with 7 px of padding on each side makes 36.
    top->addSpacing(36);
    top->addStretch();
    auto *title = new QLabel(QStringLiteral("Aperçu"), this);
    title->setObjectName(QStringLiteral("dialogTitle"));
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 20px;"));
    top->addWidget(title);
    top->addStretch();
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("closeIcon"));
    close->setToolTip(QStringLiteral("Fermer"));
    close->setIcon(controlicons::icon(controlicons::Glyph::Close, QColor(0x42, 0x42, 0x42)));
    close->setIconSize(QSize(22, 22));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 18px; padding: 7px; }"
                                        "QToolButton:hover { background: #EEEEEE; }"));
    connect(close, &QToolButton::clicked, this, &RichTextEditorDialog::closeDialog);
    top->addWidget(close);
    column->addLayout(top);

    auto *section = new QVBoxLayout;
    section->setContentsMargins(8, 8, 8, 8);
    section->setSpacing(8);
    auto *heading = new QLabel(QStringLiteral("Prescription"), this);
    heading->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px;"));
    section->addWidget(heading);
    HtmlEditorParams params;
    params.html = std::move(html);
    params.onChanged = std::move(onChanged);
    params.height = window.height() * 0.5;
    params.autofocus = true;
    params.name = heading->text();
    m_editor = new HtmlEditor(params, this);
    section->addWidget(m_editor);
    column->addLayout(section, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    // The coroutine reads self from the lambda's closure, which must outlive it;
    // LoadingButton::run() sees to that by awaiting a local copy of the action.
    auto *done = new LoadingButton(QStringLiteral("Fermer"), [self = QPointer<RichTextEditorDialog>(this)]() -> QCoro::Task<> {
        if (self)
            self->closeDialog();
        co_return;
    }, this);
    done->setObjectName(QStringLiteral("closeButton"));
    bottom->addWidget(done);
    column->addLayout(bottom);
}

void RichTextEditorDialog::closeDialog()
{
    // onClose is the caller's code and may delete this widget, so the guard is tested before
    // window() is called.
    QPointer<RichTextEditorDialog> self(this);
    if (m_onClose)
        m_onClose();
    if (!self)
        return;
    // Inside any other kind of window, closing only reports through onClose and the host stays
    // open.
    if (auto *window = qobject_cast<RichTextEditorWindow *>(this->window())) {
        // Must precede accept(): while the flag is unset, the window holds back reject() and close
        // events.
        window->allowClose();
        window->accept();
    }
}

QDialog *RichTextEditorDialog::open(QWidget *context, QString html, std::function<void(const QString &)> onChanged,
                                    std::function<void()> onClose)
{
    QWidget *parentWindow = context ? context->window() : nullptr;
    const QSize window = windowSizeOf(context);
    auto *dialog = new RichTextEditorWindow(parentWindow);
    dialog->setObjectName(QStringLiteral("richTextEditorWindow"));
    dialog->setWindowTitle(QStringLiteral("Aperçu"));
    // The window deletes itself once closed, so a caller that keeps the returned pointer should
    // hold it in a QPointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->setStyleSheet(QStringLiteral("#richTextEditorWindow { background: white; }"));
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new RichTextEditorDialog(std::move(html), std::move(onChanged), std::move(onClose), window, dialog));
    // Over a window of 1280 by 800 this gives 1024 by 640, and the editor inside is 400 high.
    dialog->resize(int(window.width() * 0.8), int(window.height() * 0.8));
    dialog->open();
    return dialog;
}

void RichTextEditorWindow::reject()
{
    // Escape does not close it; its own buttons do.
    if (m_closing)
        QDialog::reject();
}

void RichTextEditorWindow::closeEvent(QCloseEvent *event)
{
    if (!m_closing) {
        // The window's own close button means the same as "Fermer".
        if (auto *content = findChild<RichTextEditorDialog *>()) {
            event->ignore();
            // Queued, so that onClose and the closing run after this event handler has returned.
            // With content as the context object, the call is dropped if the content is destroyed
            // first.
            QMetaObject::invokeMethod(content, [content] {
                if (auto *close = content->findChild<QToolButton *>(QStringLiteral("closeIcon")))
                    close->click();
            }, Qt::QueuedConnection);
            return;
        }
    }
    QDialog::closeEvent(event);
}
