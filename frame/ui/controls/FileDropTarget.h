#pragma once

#include "frame/files/SelectedFile.h"

#include <QWidget>

#include <functional>

class QStackedLayout;

// The drop surface: `draggingView` while files hover over it, `idleView`
// otherwise. Dropped files are checked like picked ones (type, size,
// readability); the accepted ones reach `onFiles` in the order dropped and
// each refused one is named in an error toast.
class FileDropTarget : public QWidget
{
    Q_OBJECT

public:
    FileDropTarget(QWidget *idleView, QWidget *draggingView, std::function<void(const QList<SelectedFile> &)> onFiles,
                   QWidget *parent = nullptr);

    bool isDragging() const { return m_dragging; }

    static inline const QString importErrorTitle = QStringLiteral("Erreur lors de l'importation du document");
    static inline const QString importErrorMessage =
        QStringLiteral("Une erreur s'est produite lors de l'importation du document");

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void setDragging(bool dragging);

    QStackedLayout *m_stack;
    QWidget *m_idle;
    QWidget *m_draggingView;
    std::function<void(const QList<SelectedFile> &)> m_onFiles;
    bool m_dragging = false;
};
