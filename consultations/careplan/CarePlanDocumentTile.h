#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QFrame>
#include <QPointer>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

// Deletes a document and answers why it failed, or nothing when it went.
using DocumentRemoval = std::function<QCoro::Task<std::optional<QString>>()>;

// One document of the care plan: its icon and title, "Modifier" and "Supprimer".
class CarePlanDocumentTile : public QFrame
{
    Q_OBJECT

public:
    CarePlanDocumentTile(char16_t glyph, const QColor &colour, const QString &title, std::function<void()> onEdit,
                         DocumentRemoval onDelete, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QToolButton *editButton() const { return m_edit; }
    QToolButton *deleteButton() const { return m_delete; }

private:
    QString m_title;
    std::function<void()> m_onEdit;
    DocumentRemoval m_onDelete;
    QToolButton *m_edit = nullptr;
    QToolButton *m_delete = nullptr;
};

// "Suppression": "Oui" runs the removal, stays disabled while it runs, reports
// a failure in a toast while the question is still open, then closes.
class DeletionQuestion : public QDialog
{
    Q_OBJECT

public:
    DeletionQuestion(DocumentRemoval onDelete, QWidget *parent);

    QPushButton *yesButton() const { return m_yes; }
    QPushButton *noButton() const { return m_no; }

private:
    QCoro::Task<> confirm();

    DocumentRemoval m_onDelete;
    QPushButton *m_yes = nullptr;
    QPushButton *m_no = nullptr;
};
