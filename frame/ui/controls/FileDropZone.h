#pragma once

#include "frame/files/SelectedFile.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class FileDropTarget;
class LoadingButton;
#include <QDialog>
class QLabel;

// Where files enter the application: the drop area with its "Parcourir les
// fichiers" link, or (without the area) a single button. The link and the
// button open the file dialog behind a small busy window that always closes.
class FileDropZone : public QWidget
{
    Q_OBJECT

public:
    FileDropZone(bool showDropArea, std::function<void(const QList<SelectedFile> &)> onFiles, QWidget *parent = nullptr);

    FileDropTarget *dropTarget() const { return m_target; }
    LoadingButton *pickerButton() const { return m_button; }
    QLabel *browseLink() const { return m_link; }

    // The picking action; the link's click and the button run it.
    QCoro::Task<> pick();

    static inline const QString dropText = QStringLiteral("Glisser un ou plusieurs fichiers");
    static inline const QString browseText = QStringLiteral("Parcourir les fichiers");
    static inline const QString automaticText = QStringLiteral("Les fichiers seront importés automatiquement");

private:
    QWidget *buildView(bool dragging);
    QCoro::Task<> pickSteps(QPointer<QDialog> busy);

    std::function<void(const QList<SelectedFile> &)> m_onFiles;
    FileDropTarget *m_target = nullptr;
    LoadingButton *m_button = nullptr;
    QLabel *m_link = nullptr;
    bool m_picking = false;
};
