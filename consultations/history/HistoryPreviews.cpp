#include "consultations/history/HistoryPreviews.h"

#include "consultations/ConsultationUseCases.h"
#include "consultations/history/HistoryWidgets.h"
#include "consultations/history/TextPrescriptionPreview.h"
#include "consultations/imports/FilePreview.h"
#include "consultations/printing/DocumentDialog.h"
#include "frame/services/ServiceLocator.h"
#include "frame/ui/controls/BusyIndicator.h"
#include "frame/ui/display/SheetDrag.h"
#include "frame/ui/display/SidePanel.h"
#include "consultations/history/MedicationPrescriptionPreview.h"

#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace {

bool opensInSidePanel(QWidget *context)
{
    return context && context->window() && context->window()->width() > history::wideWidth;
}

struct SheetShares
{
    double opening = 0.8;
    // Set, the sheet is dragged by its top between these shares.
    std::optional<std::pair<double, double>> dragged;
};

// The preview in the side panel, or in a sheet of a share of the window's height.
void openHistoryPreview(QWidget *context, std::function<QWidget *()> build, SheetShares shares)
{
    if (opensInSidePanel(context)) {
        (void)openSidePanel(build(), context);
        return;
    }
    const int height = context && context->window() ? int(context->window()->height() * shares.opening) : 0;
    openFullPage([build, height, shares] {
        QWidget *view = build();
        if (height > 0)
            view->setMinimumHeight(height);
        if (shares.dragged)
            sheetdrag::makeDraggable(view, shares.opening, shares.dragged->first, shares.dragged->second);
        return view;
    }, context);
}

class ExternalDocumentLoader : public QWidget
{
public:
    ExternalDocumentLoader(int id, QWidget *parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("externalDocumentLoader"));
        m_stack = new QStackedLayout(this);
        auto *busyBox = new QWidget(this);
        auto *busyColumn = new QVBoxLayout(busyBox);
        busyColumn->addWidget(new BusyIndicator(32, QColor(0x10, 0x7A, 0xCA), busyBox), 0, Qt::AlignCenter);
        m_stack->addWidget(busyBox);
        (void)load(id);
    }

private:
    QCoro::Task<> load(int id)
    {
        QPointer<ExternalDocumentLoader> self(this);
        std::optional<ExternalDocument> document;
        try {
            QCoro::Task<ApiResult<ExternalDocument>> fetching =
                serviceLocator().get<FetchExternalDocumentUseCase>().call(ExternalDocumentIdParams{id});
            const ApiResult<ExternalDocument> result = co_await std::move(fetching);
            if (result.succeeded && result.data)
                document = *result.data;
        } catch (...) {
        }
        if (!self)
            co_return;
        if (!document) {
            auto *error = new QLabel(QStringLiteral("Erreur lors du chargement du document externe"), this);
            error->setObjectName(QStringLiteral("externalDocumentError"));
            error->setAlignment(Qt::AlignCenter);
            error->setStyleSheet(QStringLiteral("color: #C62828; font-size: 14px;"));
            m_stack->addWidget(error);
            m_stack->setCurrentWidget(error);
            co_return;
        }
        auto *preview = new FilePreview(*document, this);
        m_stack->addWidget(preview);
        m_stack->setCurrentWidget(preview);
    }

    QStackedLayout *m_stack;
};

} // namespace

namespace historyPreviews {

void openTextPrescription(QWidget *context, const QString &title, const QString &html)
{
    openHistoryPreview(context, [title, html] { return new TextPrescriptionPreview(title, html); }, SheetShares{});
}

void openMedicationPrescription(QWidget *context, int id)
{
    // A medication prescription rises to 90 % of the window and is dragged between half and 95 %.
    openHistoryPreview(context, [id] { return new MedicationPrescriptionPreview(id); },
                       SheetShares{0.9, std::pair(0.5, 0.95)});
}

void openExternalDocument(QWidget *context, int id)
{
    auto *dialog = new DocumentDialog(context, QStringLiteral("Document externe"), new ExternalDocumentLoader(id), 0.8,
                                      0.8);
    dialog->setObjectName(QStringLiteral("externalDocumentDialog"));
    dialog->open();
}

} // namespace historyPreviews
