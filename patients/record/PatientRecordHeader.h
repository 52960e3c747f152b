#pragma once

#include "frame/ui/display/ElidedLabel.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QLabel;
class QToolButton;

// The identity of the open patient above the section menu: sex, names,
// birthday and age, the archive action and the billing indicator. It follows
// PatientRecordState and updates in place.
class PatientRecordHeader : public QWidget
{
    Q_OBJECT

public:
    explicit PatientRecordHeader(QWidget *parent = nullptr);

    QLabel *lastNameLabel() const { return m_lastName; }
    QLabel *firstNameLabel() const { return m_firstName; }
    QLabel *ageLabel() const { return m_age; }
    QLabel *debtIndicator() const { return m_debt; }
    QToolButton *archiveButton() const { return m_archive; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    QCoro::Task<> archive();

    QLabel *m_gender = nullptr;
    ElidedLabel *m_lastName = nullptr;
    ElidedLabel *m_firstName = nullptr;
    QLabel *m_birthday = nullptr;
    QLabel *m_age = nullptr;
    QLabel *m_debt = nullptr;
    QToolButton *m_archive = nullptr;
};
