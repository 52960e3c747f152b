#pragma once

#include "patients/vaccination/Vaccine.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

class QStackedWidget;
class RemoteView;
class QToolButton;
class QVBoxLayout;
class PatientRecordFrame;

// The patient's vaccination book: a timeline of the injections with the
// patient's age at each, in the record's main area. Doctors add, correct and
// delete injections; a secretary reads. The list is asked for when the book
// first shows and after each save or delete, never kept.
class VaccinationBook : public QWidget
{
    Q_OBJECT

public:
    explicit VaccinationBook(QWidget *parent = nullptr);

    enum class Showing { Loading, Error, Empty, Timeline };
    Showing showing() const;
    // What stands for the list while it is on its way or could not be read.
    RemoteView *remoteView() const { return m_remote; }
    bool isSecretary() const { return m_isSecretary; }

    QToolButton *addButton() const { return m_add; }
    PatientRecordFrame *recordFrame() const { return m_frame; }
    // The timeline entries, in the order of the reply.
    QList<QWidget *> entries() const;

    // Asks the back-end for the list again.
    void reload();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> load();
    QCoro::Task<> remove(VaccineInjection injection);
    void openForm(const VaccineInjection &injection);
    void showInjections(const QList<VaccineInjection> &injections);
    QWidget *entryFor(const VaccineInjection &injection, bool first, bool last);

    bool m_isSecretary = false;
    bool m_loadedOnce = false;
    quint64 m_generation = 0;
    PatientRecordFrame *m_frame = nullptr;
    QToolButton *m_add = nullptr;
    RemoteView *m_remote = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_timeline = nullptr;
    QVBoxLayout *m_timelineLayout = nullptr;
};
