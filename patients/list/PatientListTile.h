#pragma once

#include "patients/list/PatientListState.h"

#include <QWidget>

// One patient of the narrow list: initials on a coloured circle, the name,
// the birth date and a chevron. A click opens the record.
class PatientListTile : public QWidget
{
    Q_OBJECT

public:
    explicit PatientListTile(PatientRow patient, QWidget *parent = nullptr);

    const PatientRow &patient() const { return m_patient; }
    QString initials() const;
    QColor avatarColor() const;
    QString title() const;
    QString subtitle() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    PatientRow m_patient;
    bool m_hovered = false;
};
