/*
 * Runs a print request as a coroutine: it fetches the PDF, decodes it, and ends in a preview
 * dialog or an error toast. Meanwhile a busy indicator stands in for the button and further
 * presses are ignored. The widget may be destroyed during the wait, so its members are used again
 * only after a guard has been checked.
 */
#include "consultations/printing/PrintDocumentButton.h"

#include "consultations/printing/DocumentDialog.h"
#include "consultations/printing/DocumentPdfRemoteDataSource.h"
#include "frame/services/ServiceLocator.h"
#include "frame/state/RootStates.h"
#include "frame/theme/Theme.h"
#include "frame/ui/controls/BusyIndicator.h"
#include "frame/ui/display/Toast.h"
#include "frame/ui/pdf/PdfPreview.h"
#include "patients/record/PatientRecordState.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>

PrintDocumentButton::PrintDocumentButton(DocumentType documentType, int id, QString title, QWidget *parent)
    : QWidget(parent)
    , m_type(documentType)
    , m_id(id)
    , m_title(std::move(title))
{
    setObjectName(QStringLiteral("printDocumentButton"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The widget takes no space, and m_button and m_indicator stay null. setBusy() uses both
    // unchecked, which is why press() also returns early for id 0.
    if (m_id == 0) {
        setFixedSize(0, 0);
        hide();
        return;
    }
    setFixedSize(36, 36);
    m_button = new QToolButton(this);
    m_button->setToolTip(QStringLiteral("Imprimer"));
    m_button->setAccessibleName(QStringLiteral("Imprimer"));
    m_button->setIcon(theme::icon(0xE8AD, QColor(0x10, 0x7A, 0xCA), 22));
    m_button->setIconSize(QSize(22, 22));
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setAutoRaise(true);
    m_button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 16px; padding: 5px; }"
                                           "QToolButton:hover { background: #E3F0FA; }"));
    // The returned task can be dropped: a QCoro task starts at once and runs on without its
    // handle.
    connect(m_button, &QToolButton::clicked, this, [this] { (void)press(); });
    row->addWidget(m_button, 0, Qt::AlignCenter);
    m_indicator = new BusyIndicator(18, QColor(0x10, 0x7A, 0xCA), this);
    m_indicator->hide();
    row->addWidget(m_indicator, 0, Qt::AlignCenter);
}

void PrintDocumentButton::setBusy(bool busy)
{
    m_busy = busy;
    m_button->setVisible(!busy);
    m_indicator->setVisible(busy);
}

QCoro::Task<> PrintDocumentButton::press()
{
    if (m_busy || m_id == 0)
        co_return;
    QPointer<PrintDocumentButton> self(this);
    setBusy(true);
    ApiResult<GeneratedPdf> result;
    QByteArray bytes;
    bool raised = false;
    try {
        GenerateDocumentPdfParams params{m_id, m_type};
        QCoro::Task<ApiResult<GeneratedPdf>> generating =
            serviceLocator().get<GenerateDocumentPdfUseCase>().call(params);
        result = co_await std::move(generating);
        // Decoded inside the try, so an unreadable PDF ends in the same general error message as a
        // request that raised.
        if (result.succeeded && result.data)
            bytes = result.data->bytes();
    } catch (...) {
        raised = true;
    }
    // The button was destroyed during the wait, so there is no widget left to show a result on or
    // to reset.
    if (!self)
        co_return;
    if (raised) {
        showToast(this, NotificationVelmorType::error, failureTitle, errorMessage);
    } else if (!result.succeeded || !result.data) {
        // A failure returned as a result shows its own messages, one per line, unlike an
        // exception, which gets the fixed text.
        showToast(this, NotificationVelmorType::error, failureTitle, result.messages.join(QLatin1Char('\n')));
    } else {
        // Created without a parent; the dialog below adopts it and deletes it when closed.
        auto *preview = new PdfPreview(bytes, m_title);
        // The document belongs to the open record's patient.
        const Patient &patient = RootStates::get<PatientRecordState>().patient;
        preview->setSubject(patient.lastName + QLatin1Char(' ') + patient.firstName);
        auto *dialog = new DocumentDialog(this, QStringLiteral("Impression"), preview, 0.8, 0.8);
        dialog->setObjectName(QStringLiteral("printDialog"));
        // open() returns at once, so the button becomes usable again below while the dialog is
        // still showing.
        dialog->open();
    }
    setBusy(false);
}
