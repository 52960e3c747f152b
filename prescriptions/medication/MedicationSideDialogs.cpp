#include "prescriptions/medication/MedicationSideDialogs.h"

#include "frame/state/RootStates.h"
#include "frame/ui/controls/BusyIndicator.h"
#include "frame/ui/controls/CancelEntryButton.h"
#include "frame/ui/controls/LabeledTextField.h"
#include "frame/ui/controls/LoadingButton.h"
#include "frame/ui/display/Toast.h"
#include "prescriptions/medication/MedicationPrescriptionState.h"
#include "prescriptions/medication/MedicationTemplateFormState.h"
#include "prescriptions/medication/PrescriptionRenewalState.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QLabel *sideDialogLabel(const QString &text, const QString &style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    return label;
}

QSize shareOfWindow(QWidget *parent, double width, double height)
{
    QWidget *w = parent ? parent->window() : nullptr;
    if (!w)
        return {700, 560};
    return {int(w->width() * width), int(w->height() * height)};
}

} // namespace

MedicationTemplateDialog::MedicationTemplateDialog(MedicationPrescription prescription, QWidget *parent)
    : QDialog(parent ? parent->window() : nullptr), m_prescription(std::move(prescription))
{
    setObjectName(QStringLiteral("medicationTemplateDialog"));
    setWindowTitle(QStringLiteral("Créer un modèle d'ordonnance médicamenteuse"));
    setModal(true);
    setStyleSheet(QStringLiteral("QDialog { background: #FAFAFA; }"));
    auto &form = RootStates::get<MedicationTemplateFormState>();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(14);
    column->addWidget(sideDialogLabel(windowTitle(), QStringLiteral("font-size: 18px; font-weight: bold; color: #263238;"),
                                      this));
    LabeledTextFieldParams params;
    params.label = QStringLiteral("Nom du modèle");
    params.initialValue = form.templateName();
    params.required = false;
    params.onChanged = [](const QString &text) { RootStates::get<MedicationTemplateFormState>().setTemplateName(text); };
    m_name = new LabeledTextField(std::move(params), this);
    m_name->setObjectName(QStringLiteral("templateNameField"));
    m_name->setMinimumWidth(shareOfWindow(parent, 0.45, 0).width());
    column->addWidget(m_name);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(new CancelEntryButton(
        [this] {
            RootStates::get<MedicationTemplateFormState>().setTemplateName(QString());
            reject();
        },
        this));
    m_validate = new LoadingButton(QStringLiteral("Valider"), [this] { return save(); }, this);
    m_validate->setObjectName(QStringLiteral("saveTemplateButton"));
    actions->addWidget(m_validate);
    column->addLayout(actions);
}

QCoro::Task<> MedicationTemplateDialog::save()
{
    QPointer<MedicationTemplateDialog> self(this);
    const ApiResult<qint64> result =
        co_await RootStates::get<MedicationTemplateFormState>().saveTemplate(m_prescription);
    if (!self)
        co_return;
    if (result.succeeded) {
        accept();
        co_return;
    }
    showToast(parentWidget() ? parentWidget() : this, NotificationVelmorType::error,
              QStringLiteral("Erreur lors de la création du modèle d'ordonnance médicamenteuse"),
              result.joinedMessages());
}

PrescriptionRenewalDialog::PrescriptionRenewalDialog(qint64 patientId, MedicationPrescription prescription,
                                                     QWidget *parent)
    : QDialog(parent ? parent->window() : nullptr)
{
    setObjectName(QStringLiteral("prescriptionRenewalDialog"));
    setWindowTitle(QStringLiteral("Renouvellement de l'ordonnance médicamenteuse"));
    setModal(true);
    setStyleSheet(QStringLiteral("QDialog { background: #FAFAFA; }"));
    resize(shareOfWindow(parent, 0.8, 0.8));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(12);
    column->addWidget(sideDialogLabel(windowTitle(), QStringLiteral("font-size: 18px; font-weight: bold; color: #263238;"),
                                      this));
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_content = new QWidget(scroll);
    m_content->setObjectName(QStringLiteral("renewalContent"));
    m_column = new QVBoxLayout(m_content);
    m_column->setSpacing(12);
    m_column->addWidget(new BusyIndicator(28, QColor(0x10, 0x7A, 0xCA), m_content), 0, Qt::AlignCenter);
    m_column->addStretch(1);
    scroll->setWidget(m_content);
    column->addWidget(scroll, 1);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(new CancelEntryButton([this] { reject(); }, this));
    m_renew = new LoadingButton(QStringLiteral("Renouveler"), [this]() -> QCoro::Task<> {
        auto &renewal = RootStates::get<PrescriptionRenewalState>();
        RootStates::get<MedicationPrescriptionState>().setPrescription(renewal.applyRenewal());
        accept();
        co_return;
    }, this);
    m_renew->setObjectName(QStringLiteral("renewButton"));
    actions->addWidget(m_renew);
    column->addLayout(actions);
    load(patientId, std::move(prescription));
}

void PrescriptionRenewalDialog::showMessage(const QString &text)
{
    while (QLayoutItem *item = m_column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto *label = sideDialogLabel(text, QStringLiteral("font-size: 14px; color: #546E7A;"), m_content);
    label->setObjectName(QStringLiteral("renewalMessage"));
    label->setAlignment(Qt::AlignCenter);
    m_column->addWidget(label);
    m_column->addStretch(1);
}

void PrescriptionRenewalDialog::showList(const PrescriptionSummaries &prescriptions)
{
    while (QLayoutItem *item = m_column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const PrescriptionSummary &p : prescriptions) {
        auto *card = new QFrame(m_content);
        card->setObjectName(QStringLiteral("previousPrescription"));
        card->setAttribute(Qt::WA_StyledBackground);
        card->setStyleSheet(QStringLiteral("#previousPrescription { background: white; border: 1px solid #DDE1E6;"
                                           " border-radius: 10px; }"));
        auto *cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(14, 10, 14, 10);
        auto *header = new QHBoxLayout;
        header->addWidget(sideDialogLabel(p.title, QStringLiteral("font-weight: bold; font-size: 14px;"), card), 1);
        if (p.longTermIllness) {
            auto *badge = sideDialogLabel(QStringLiteral("● ALD"),
                                          QStringLiteral("color: #D32F2F; font-weight: bold; font-size: 12px;"), card);
            badge->setObjectName(QStringLiteral("aldBadge"));
            header->addWidget(badge);
        }
        cardColumn->addLayout(header);
        for (const PrescriptionSummaryLine &line : p.lines) {
            auto *box = new QCheckBox(card);
            box->setObjectName(QStringLiteral("renewalLine"));
            box->setText(line.medicationName + QStringLiteral("\n ") + line.posology);
            box->setStyleSheet(QStringLiteral("QCheckBox { font-size: 13px; padding: 3px; }"));
            connect(box, &QCheckBox::toggled, this, [line](bool on) {
                auto &renewal = RootStates::get<PrescriptionRenewalState>();
                if (on)
                    renewal.tick(line);
                else
                    renewal.untick(line);
            });
            cardColumn->addWidget(box);
        }
        m_column->addWidget(card);
    }
    m_column->addStretch(1);
}

QCoro::Task<> PrescriptionRenewalDialog::load(qint64 patientId, MedicationPrescription prescription)
{
    QPointer<PrescriptionRenewalDialog> self(this);
    auto &renewal = RootStates::get<PrescriptionRenewalState>();
    const ApiResult<PrescriptionSummaries> result = co_await renewal.load(patientId, std::move(prescription));
    // A closed dialog, or a newer opening, leaves this answer unread.
    if (!self || !self->isVisible())
        co_return;
    if (!result.succeeded)
        showMessage(QStringLiteral("Erreur: ") + result.messages.join(QLatin1Char(',')));
    else if (!result.data || result.data->isEmpty())
        showMessage(QStringLiteral("Aucune prescription médicale trouvée"));
    else
        showList(*result.data);
    m_loaded = true;
}
