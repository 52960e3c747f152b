/*
 * Accepts drags over its surface, swaps between two views meanwhile, and turns a drop into checked
 * files for a callback. A drop first restores the idle view, then sorts the URLs, has the local
 * paths read, hands over the accepted files and finally reports problems in a toast. The callback
 * may destroy this widget, so nothing of it is used afterwards without a check.
 */
#include "frame/ui/controls/FileDropTarget.h"

#include "frame/files/FileRepository.h"
#include "frame/ui/display/Toast.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QStackedLayout>

FileDropTarget::FileDropTarget(QWidget *idleView, QWidget *draggingView,
                               std::function<void(const QList<SelectedFile> &)> onFiles, QWidget *parent)
    : QWidget(parent)
    , m_stack(new QStackedLayout(this))
    , m_idle(idleView)
    , m_draggingView(draggingView)
    , m_onFiles(std::move(onFiles))
{
    setObjectName(QStringLiteral("fileDropTarget"));
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_idle);
    m_stack->addWidget(m_draggingView);
    m_stack->setCurrentWidget(m_idle);
}

// Changes the flag and the visible view together, so that isDragging() agrees with what is shown.
void FileDropTarget::setDragging(bool dragging)
{
    m_dragging = dragging;
    m_stack->setCurrentWidget(dragging ? m_draggingView : m_idle);
}

void FileDropTarget::dragEnterEvent(QDragEnterEvent *event)
{
    event->acceptProposedAction();
    setDragging(true);
}

void FileDropTarget::dragMoveEvent(QDragMoveEvent *event)
{
    event->acceptProposedAction();
}

void FileDropTarget::dragLeaveEvent(QDragLeaveEvent *event)
{
    setDragging(false);
    QWidget::dragLeaveEvent(event);
}

void FileDropTarget::dropEvent(QDropEvent *event)
{
    event->acceptProposedAction();
    // Back to the idle view at once: the platform does not always report the drag's end.
    setDragging(false);
    QStringList paths;
    QStringList refusals;
    const QList<QUrl> urls = event->mimeData() ? event->mimeData()->urls() : QList<QUrl>{};
    // Only local files have a path to read. For a web link, the refusal names the last part of its
    // address, or the whole address when that part is empty.
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
        else
            refusals << QStringLiteral("«\u00a0%1\u00a0» n'a pas été importé\u00a0: seuls les fichiers de cet ordinateur peuvent "
                                       "être déposés.").arg(url.fileName().isEmpty() ? url.toDisplayString() : url.fileName());
    }
    FileReadOutcome outcome = FileRepository::readFiles(paths);
    // Refusals from reading come first in the toast, before those of non-local URLs.
    refusals = outcome.refusals + refusals;
    QPointer<FileDropTarget> self(this);
    bool failed = false;
    if (!outcome.files.isEmpty() && m_onFiles) {
        try {
            // Runs a copy, because a callback that deletes this widget would otherwise destroy the
            // function object while it is still running.
            auto onFiles = m_onFiles;
            onFiles(outcome.files);
        } catch (...) {
            failed = true;
        }
    }
    // The toast needs a living widget, so the method stops here if the callback deleted it.
    if (!self)
        return;
    if (failed)
        showToast(this, NotificationVelmorType::error, importErrorTitle, importErrorMessage);
    else if (!refusals.isEmpty())
        showToast(this, NotificationVelmorType::error, importErrorTitle, refusals.join(QLatin1Char('\n')));
}
