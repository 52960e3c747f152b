#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

class QLabel;
class RemoteView;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

// "Remarques": the patient's to-do notes, with a line to add one and a bin to
// delete each. What is typed stays in the line until the note is created.
class TodoTasksCard : public QWidget
{
    Q_OBJECT

public:
    explicit TodoTasksCard(int patientId, QWidget *parent = nullptr);

    QLineEdit *input() const { return m_input; }
    QToolButton *addButton() const { return m_add; }
    QList<QToolButton *> deleteButtons() const;
    QStringList notes() const;
    bool isSaving() const { return m_saving; }
    RemoteView *remoteView() const { return m_remote; }

private:
    void refresh();
    QWidget *makeRow();
    QCoro::Task<> add();
    // The typing guard's "Enregistrer": true once the typed task is added.
    QCoro::Task<bool> addTyped();
    QCoro::Task<> remove(int id);
    QCoro::Task<> retry();

    int m_patientId = 0;
    bool m_saving = false;
    bool m_deleting = false;
    bool m_retrying = false;
    QVBoxLayout *m_rows = nullptr;
    QList<QWidget *> m_rowWidgets; // the rows of m_rows, top to bottom
    RemoteView *m_remote = nullptr;
    QLineEdit *m_input = nullptr;
    QToolButton *m_add = nullptr;
};
