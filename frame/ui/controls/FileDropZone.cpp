/*
 * Offers two ways in for files, dropping and picking, which both end in the same callback.
 * Dropping is left to a FileDropTarget that receives two views built here. Picking is a coroutine
 * in two layers: the outer one refuses a second run and makes sure that the busy window closes,
 * and the inner one awaits the use case, delivers the files and reports failures. The widget may
 * be destroyed during the wait or by the callback, so both layers check a guarded pointer before
 * they touch it again.
 */
#include "frame/ui/controls/FileDropZone.h"

#include "frame/files/PickFilesUseCase.h"
#include "frame/services/ServiceLocator.h"
#include "frame/ui/controls/BusyIndicator.h"
#include "frame/ui/controls/ControlIcons.h"
#include "frame/ui/controls/FileDropTarget.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/Toast.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The dashed grey border of the idle drop area: 3 px wide, dashes of 6 px and
// gaps of 3 px, square ends, 2 px of space inside it.
class DashedFrame : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QPen pen(QColor(0xBD, 0xBD, 0xBD), 3, Qt::CustomDashLine, Qt::SquareCap);
        // Dash lengths count in pen widths, not pixels, so changing the width of 3 also rescales
        // the pattern.
        pen.setDashPattern({2.0, 1.0});
        painter.setPen(pen);
        // A pen is centred on its path, so an inset of half its width keeps the full stroke inside
        // the widget, which would otherwise clip its outer half.
        painter.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    }
};

// Returns at once with the window open, so the picking can go on behind it. Closing the dialog
// also deletes it, so callers must hold it in a QPointer.
QDialog *openBusyDialog(QWidget *context)
{
    auto *dialog = new QDialog(context->window(), Qt::FramelessWindowHint | Qt::Dialog);
    dialog->setObjectName(QStringLiteral("filePickBusyDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->setStyleSheet(QStringLiteral("#filePickBusyDialog { background: white; border-radius: 12px; }"));
    auto *layout = new QHBoxLayout(dialog);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(new BusyIndicator(32, QColor(0x10, 0x7A, 0xCA), dialog));
    dialog->open();
    return dialog;
}

} // namespace

FileDropZone::FileDropZone(bool showDropArea, std::function<void(const QList<SelectedFile> &)> onFiles, QWidget *parent)
    : QWidget(parent)
    , m_onFiles(std::move(onFiles))
{
    setObjectName(QStringLiteral("fileDropZone"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!showDropArea) {
        m_button = new LoadingButton(QStringLiteral("Parcourir les fichiers"), [this]() { return pick(); }, this);
        m_button->setObjectName(QStringLiteral("filePickerButton"));
        layout->addWidget(m_button, 0, Qt::AlignLeft);
        // Without the drop area, dropTarget() and browseLink() stay null; with it, pickerButton()
        // does.
        return;
    }
    QWidget *idle = buildView(false);
    QWidget *dragging = buildView(true);
    m_target = new FileDropTarget(idle, dragging, [this](const QList<SelectedFile> &files) {
        if (m_onFiles)
            m_onFiles(files);
    }, this);
    layout->addWidget(m_target);
}

// Builds either view from the same skeleton, so the box and its first text do not move when the
// views are swapped. Only the idle view sets m_link. The result has no parent yet; the drop
// target's layout takes it over.
QWidget *FileDropZone::buildView(bool dragging)
{
    auto *outer = dragging ? new QWidget : new DashedFrame;
    outer->setObjectName(dragging ? QStringLiteral("draggingView") : QStringLiteral("idleView"));
    auto *outerLayout = new QVBoxLayout(outer);
    // 3 px of border and 2 px of space inside it; the dragging view keeps the same place.
    outerLayout->setContentsMargins(5, 5, 5, 5);
    auto *box = new QWidget(outer);
    box->setObjectName(QStringLiteral("dropBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#dropBox { background: #E7F4FD; }"));
    outerLayout->addWidget(box);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(0);
    auto *icon = new QLabel(box);
    icon->setPixmap(controlicons::icon(controlicons::Glyph::Upload, QColor(0x01, 0x57, 0x9B), 20).pixmap(20, 20));
    icon->setContentsMargins(5, 5, 5, 5);
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(8, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(10);
    auto *drop = new QLabel(dropText, box);
    drop->setObjectName(QStringLiteral("dropText"));
    drop->setWordWrap(true);
    drop->setMaximumHeight(drop->fontMetrics().lineSpacing() * 3 + 4);
    drop->setStyleSheet(QStringLiteral("font-size: 14px; color: rgba(0,0,0,222);"));
    column->addWidget(drop);
    column->addSpacing(5);
    if (dragging) {
        auto *automatic = new QLabel(automaticText, box);
        automatic->setObjectName(QStringLiteral("automaticText"));
        automatic->setWordWrap(true);
        automatic->setStyleSheet(QStringLiteral("font-size: 14px; color: #01579B;"));
        column->addWidget(automatic);
    } else {
        m_link = new QLabel(box);
        m_link->setObjectName(QStringLiteral("browseLink"));
        m_link->setTextFormat(Qt::RichText);
        // The href only makes the text clickable: its target is never read, since any activation
        // of the link starts pick().
        m_link->setText(QStringLiteral("<a href=\"#browse\" style=\"color: #42A5F5; font-weight: bold; font-size: 16px;"
                                       " text-decoration: underline;\">%1</a>").arg(browseText));
        m_link->setCursor(Qt::PointingHandCursor);
        m_link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        connect(m_link, &QLabel::linkActivated, this, [this] { pick(); });
        column->addWidget(m_link);
    }
    column->addStretch();
    row->addLayout(column, 1);
    return outer;
}

QCoro::Task<> FileDropZone::pick()
{
    // A click while a pick is still running does nothing, so two file dialogs cannot be open from
    // the same zone.
    if (m_picking)
        co_return;
    m_picking = true;
    QPointer<FileDropZone> self(this);
    QPointer<QDialog> busy = openBusyDialog(this);
    try {
        // Awaiting inside the try keeps an error in the steps from skipping the clean-up below,
        // which would leave the flag set and block every later pick.
        co_await pickSteps(busy);
    } catch (...) {
    }
    // Whatever happened, the busy window goes away.
    if (busy)
        busy->close();
    if (self)
        m_picking = false;
}

QCoro::Task<> FileDropZone::pickSteps(QPointer<QDialog> busy)
{
    QPointer<FileDropZone> self(this);
    bool failed = false;
    ApiResult<QList<SelectedFile>> result;
    try {
        result = co_await serviceLocator().get<PickFilesUseCase>().call();
    } catch (...) {
        failed = true;
    }
    // Closed before the files are delivered, so the modal busy window does not cover what the
    // callback or the toast shows.
    if (busy)
        busy->close();
    if (!self)
        co_return;
    // A cancel is an empty failure and says nothing; any other failure is told.
    if (!result.succeeded && !result.messages.isEmpty())
        failed = true;
    if (!failed && result.succeeded) {
        // A success without data counts as no files, and the callback is then not called.
        const QList<SelectedFile> files = result.data.value_or(QList<SelectedFile>{});
        if (!files.isEmpty() && m_onFiles) {
            try {
                // The copy keeps the function alive if the callback deletes this zone, and with it
                // m_onFiles.
                auto onFiles = m_onFiles;
                onFiles(files);
            } catch (...) {
                failed = true;
            }
        }
    }
    if (!self)
        co_return;
    // A failure gets the general text. A success that carries messages shows them, one per line,
    // even when files were delivered. A cancel has neither and stays silent.
    if (failed)
        showToast(this, NotificationVelmorType::error, FileDropTarget::importErrorTitle,
                  FileDropTarget::importErrorMessage);
    else if (!result.messages.isEmpty())
        showToast(this, NotificationVelmorType::error, FileDropTarget::importErrorTitle,
                  result.messages.join(QLatin1Char('\n')));
}
