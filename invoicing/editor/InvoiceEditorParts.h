#pragma once

#include "frame/core/Enums.h"
#include "frame/net/ApiResult.h"
#include "frame/ui/controls/AppDropdown.h"
#include "frame/ui/controls/AutocompleteField.h"
#include "invoicing/Invoice.h"
#include "patients/record/PatientSummary.h"

#include <QWidget>

#include <functional>

class QLabel;
class RemoteView;
class QVariantAnimation;

// "Contexte de facturation": Maladie, Hospitalisation, Accident, Maternité.
class InvoiceContextDropdown : public AppDropdown
{
    Q_OBJECT

public:
    explicit InvoiceContextDropdown(std::function<void(InvoiceContext)> onChanged, QWidget *parent = nullptr);
};

// "Moyen de paiement": Espèces, Chèque (a transfer for the back-end), Carte bancaire.
class PaymentMethodDropdown : public AppDropdown
{
    Q_OBJECT

public:
    explicit PaymentMethodDropdown(std::function<void(ValidPaymentMethod)> onChanged, QWidget *parent = nullptr);
};

// "Rechercher un acte médical" over the catalogue; a choice hands the act over.
class MedicalActSearchField : public AutocompleteField
{
    Q_OBJECT

public:
    explicit MedicalActSearchField(std::function<void(const MedicalAct &)> onSelected, QWidget *parent = nullptr);
};

// What the editor's header shows of the practice.
struct OfficeCard
{
    QString name;
    QString address;
    QString phoneNumber;
};

// Where the header finds the practice: the administration's medical office,
// which the administration registers. Without it the header says it has none.
class InvoiceOfficeSource
{
public:
    virtual ~InvoiceOfficeSource();
    // A success with the office, or any failure; may raise.
    virtual QCoro::Task<ApiResult<OfficeCard>> load() = 0;
};

// The practice's card: "Chargement" under a shimmer while it is asked for,
// then its name, address and phone, or "Impossible de récupérer les
// informations du cabinet..." when it cannot be had. Asked once.
class MedicalOfficeHeader : public QWidget
{
    Q_OBJECT

public:
    explicit MedicalOfficeHeader(QWidget *parent = nullptr);

    bool isLoading() const { return m_loading; }
    QString titleText() const;
    QString detailText() const;
    // The office, on its way ("Chargement"), failed ("Réessayer") or shown.
    RemoteView *view() const { return m_view; }

    static inline const QString failureText = QStringLiteral("Impossible de récupérer les informations du cabinet…");

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<> load();

    QLabel *m_title = nullptr;
    QLabel *m_detail = nullptr;
    RemoteView *m_view = nullptr;
    QVariantAnimation *m_sweep = nullptr;
    bool m_loading = true;
    qreal m_shimmer = 0;
};

// The patient's card: "Patient : " and the name, the sex line, "Age : " and the age.
class InvoicePatientHeader : public QWidget
{
    Q_OBJECT

public:
    explicit InvoicePatientHeader(const PatientSummary &summary, QWidget *parent = nullptr);
};

// A white card with an icon before its title, holding `body`.
QWidget *invoiceCard(char16_t glyph, const QString &title, QWidget *body, QWidget *parent = nullptr);
