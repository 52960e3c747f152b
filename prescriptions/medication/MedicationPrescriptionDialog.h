#pragma once

#include "consultations/documents/MedicationPrescription.h"

#include <QFrame>
#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class AdviceField;
class LoadingButton;
class MedicationPrescriptionState;
class MedicationSearchField;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

struct MedicationPrescriptionDialogParams
{
    std::function<void()> onClose;
    std::function<void(MedicationPrescription)> onValidate;
    qint64 patientId = 0;
    std::optional<MedicationPrescription> prescription;
};

// The editor of one medication prescription of a consultation. It edits a
// copy through MedicationPrescriptionState and hands it back on "Valider".
class MedicationPrescriptionDialog : public QFrame
{
    Q_OBJECT

public:
    explicit MedicationPrescriptionDialog(MedicationPrescriptionDialogParams params, QWidget *parent = nullptr);
    ~MedicationPrescriptionDialog() override;

    QLabel *title() const { return m_title; }
    MedicationSearchField *searchField() const { return m_search; }
    AdviceField *adviceField() const { return m_advice; }
    LoadingButton *validateButton() const { return m_validate; }
    QToolButton *cancelButton() const { return m_cancel; }
    // The line widgets in the prescription's order: cards and editors.
    QList<QWidget *> lineWidgets() const { return m_rows; }
    QScrollArea *scrollArea() const { return m_scroll; }

    // Scrolls so that the line's widget comes to the top, after the list has
    // taken the new or opened line in.
    void scrollToLine(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void updateTitle();
    QCoro::Task<> validate();
    QCoro::Task<> askCancel();
    void cancelAndClose();

    MedicationPrescriptionDialogParams m_params;
    MedicationPrescriptionState &m_state;
    QLabel *m_title;
    QToolButton *m_cancel;
    MedicationSearchField *m_search;
    QScrollArea *m_scroll;
    QVBoxLayout *m_linesLayout;
    QList<QWidget *> m_rows;
    AdviceField *m_advice;
    LoadingButton *m_validate;
    QPointer<QWidget> m_watchedWindow;
};
