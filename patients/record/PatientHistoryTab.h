#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class ActionTile;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class TodoTasksCard;

// The home panel of the record: the consultation history in its frame and,
// on a wide panel, the column of actions (start or resume a consultation, the
// notes, booking, invoicing, pregnancy follow-up); on a narrow one a floating
// button starts or resumes the consultation. It follows PatientRecordState and
// switches layouts in place when its own width crosses 600 px.
class PatientHistoryTab : public QWidget
{
    Q_OBJECT

public:
    explicit PatientHistoryTab(QWidget *parent = nullptr);

    bool isWide() const { return m_wide; }
    QPushButton *consultationButton() const { return m_consultation; }
    QToolButton *floatingButton() const { return m_floating; }
    TodoTasksCard *todoCard() const { return m_todo; }
    ActionTile *pregnancyTile() const { return m_pregnancy; }
    QWidget *actionsColumn() const { return m_column; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    QCoro::Task<> startOrResume();
    void startOrResumeNarrow();
    void runFullPageConsultation();
    void placeFloatingButton();

    bool m_wide = true;
    std::optional<bool> m_styledInProgress; // the consultation flag the buttons are styled for
    QWidget *m_column = nullptr;
    QPushButton *m_consultation = nullptr;
    QToolButton *m_floating = nullptr;
    TodoTasksCard *m_todo = nullptr;
    QFrame *m_pregnancyDivider = nullptr;
    ActionTile *m_pregnancy = nullptr;
};
