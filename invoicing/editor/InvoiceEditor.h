#pragma once

#include "frame/net/Creation.h"
#include "invoicing/Invoice.h"
#include "patients/record/PatientSummary.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class CancelEntryButton;
class InvoiceContextDropdown;
class LabeledTextField;
class LoadingButton;
class MedicalActSearchField;
class PaymentMethodDropdown;
class QLabel;

// The form in which one act is invoiced to one patient with what the patient
// paid at the desk. Nothing is sent until "Enregistrer la facture"; an amount
// that cannot be sent is refused under its field before any request.
class InvoiceEditor : public QWidget
{
    Q_OBJECT

public:
    InvoiceEditor(PatientSummary patient, std::function<void()> onCancel, std::function<void()> onCreated,
                  QWidget *parent = nullptr);

    const InvoiceForm &form() const { return m_form; }
    QString errorText() const { return m_errorText; }
    bool isCreated() const { return m_created; }

    void setCallbacks(std::function<void()> onCancel, std::function<void()> onCreated)
    {
        m_onCancel = std::move(onCancel);
        m_onCreated = std::move(onCreated);
    }

    // The window whose width picks the save button's label (the editor's own
    // window when none is set).
    void setAppWindow(QWidget *window);

    LabeledTextField *codeField() const { return m_code; }
    LabeledTextField *descriptionField() const { return m_description; }
    LabeledTextField *rateField() const { return m_rate; }
    LabeledTextField *totalField() const { return m_total; }
    LabeledTextField *amountField() const { return m_amount; }
    QLabel *rateMessage() const { return m_rateMessage; }
    QLabel *amountMessage() const { return m_amountMessage; }
    QWidget *errorBanner() const { return m_banner; }
    MedicalActSearchField *actSearch() const { return m_search; }
    InvoiceContextDropdown *contextDropdown() const { return m_context; }
    PaymentMethodDropdown *methodDropdown() const { return m_method; }
    LoadingButton *saveButton() const { return m_save; }
    CancelEntryButton *cancelButton() const { return m_cancel; }

    QCoro::Task<> saveInvoice();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void chooseAct(const MedicalAct &act);
    void rateTyped(const QString &text);
    void amountTyped(const QString &text);
    void showLine();
    void showAmount();
    void checkAmounts();
    void setErrorText(const QString &text);
    void updateSaveLabel();

    PatientSummary m_patient;
    std::function<void()> m_onCancel;
    std::function<void()> m_onCreated;
    InvoiceForm m_form;
    QString m_errorText;
    bool m_rateReadable = true;
    bool m_amountReadable = true;
    bool m_created = false;
    QPointer<QWidget> m_appWindow;

    MedicalActSearchField *m_search = nullptr;
    InvoiceContextDropdown *m_context = nullptr;
    LabeledTextField *m_code = nullptr;
    LabeledTextField *m_description = nullptr;
    LabeledTextField *m_rate = nullptr;
    LabeledTextField *m_total = nullptr;
    LabeledTextField *m_amount = nullptr;
    QLabel *m_rateMessage = nullptr;
    QLabel *m_amountMessage = nullptr;
    PaymentMethodDropdown *m_method = nullptr;
    QWidget *m_banner = nullptr;
    QLabel *m_bannerText = nullptr;
    CancelEntryButton *m_cancel = nullptr;
    LoadingButton *m_save = nullptr;
};

// The "Créer une facture" surface: a dialog at 90 % of the window when it is
// wider than 600 px, else a full page. `onCreated` runs after the creation,
// once the surface has closed.
void openInvoiceEditor(QWidget *context, const PatientSummary &patient, std::function<void()> onCreated);
