#pragma once

#include <QFrame>

class QLabel;
class QProgressBar;
class QToolButton;

// The current pregnancy of the open patient: the last period with the weeks
// of amenorrhoea, the progress, the start and the estimated term. Empty
// unless the record's patient is pregnant and has a pregnancy. Any view may
// place it (the record's history, the consultation pages); it follows the
// record and today's date. On windows wider than 600 px it offers the edit.
class PregnancyCard : public QFrame
{
    Q_OBJECT

public:
    explicit PregnancyCard(int spacing = 16, QWidget *parent = nullptr);

    QToolButton *editButton() const { return m_edit; }
    QLabel *lastPeriodLabel() const { return m_lastPeriod; }
    QLabel *weeksLabel() const { return m_weeks; }
    QLabel *datesLabel() const { return m_dates; }
    QProgressBar *progressBar() const { return m_progress; }
    // Shown instead of the follow-up when the record could not read it.
    QLabel *unreadableLabel() const { return m_unreadable; }
    void openEditor();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void placeEditButton();

    QToolButton *m_edit = nullptr;
    bool m_readOnly = false;
    QLabel *m_lastPeriod = nullptr;
    QLabel *m_weeks = nullptr;
    QLabel *m_dates = nullptr;
    QProgressBar *m_progress = nullptr;
    QWidget *m_datesRow = nullptr;
    QLabel *m_unreadable = nullptr;
    QWidget *m_watchedWindow = nullptr;
};
