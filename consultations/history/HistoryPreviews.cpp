/*
 * Opens the documents of the history. The two prescription previews come from a builder callback
 * and go to the side panel of a wide window, else to a full page with a minimum height taken from
 * the window's. An external document opens in a dialog instead, around a loader that starts
 * fetching it by id in its constructor, shows the state of the fetch and fetches again on retry.
 */
#include "consultations/history/HistoryPreviews.h"

#include "consultations/ConsultationUseCases.h"
#include "consultations/history/HistoryWidgets.h"
#include "consultations/history/TextPrescriptionPreview.h"
#include "consultations/imports/FilePreview.h"
#include "consultations/printing/DocumentDialog.h"
#include "frame/core/AppError.h"
#include "frame/services/ServiceLocator.h"
#include "frame/ui/display/RemoteView.h"
#include "frame/ui/display/SheetDrag.h"
#include "frame/ui/display/SidePanel.h"
#include "consultations/history/MedicationPrescriptionPreview.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace {

// The comparison is strict: a window 600 wide still gets the sheet, one of 601 the side panel.
// Without a context the answer is the sheet too.
bool opensInSidePanel(QWidget *context)
{
    return context && context->window() && context->window()->width() > history::wideWidth;
}

struct SheetShares
{
    // Share of the window's height: with 0.8, a window 1000 high gives the view a minimum height
    // of 800.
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
    // 0 means there was no window to measure; the view then keeps its own minimum height.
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

// An imported document of the history, read when its dialog opens: on its
// way, failed with "Réessayer", then shown.
class ExternalDocumentLoader : public RemoteView
{
public:
    explicit ExternalDocumentLoader(int id, QWidget *parent = nullptr)
        : RemoteView(new QWidget, {QStringLiteral("Chargement du document…"),
                                   QStringLiteral("Erreur lors du chargement du document externe")},
                     parent)
        , m_id(id)
    {
        setObjectName(QStringLiteral("externalDocumentLoader"));
        // The layout has to exist before the load at the end of the constructor, which adds the
        // preview to it.
        m_page = new QVBoxLayout(content());
        m_page->setContentsMargins(0, 0, 0, 0);
        connect(this, &RemoteView::retryRequested, this, [this] { (void)load(); });
        (void)load();
    }

private:
    QCoro::Task<> load()
    {
        QPointer<ExternalDocumentLoader> self(this);
        showLoading();
        ApiResult<ExternalDocument> result;
        try {
            QCoro::Task<ApiResult<ExternalDocument>> fetching =
                serviceLocator().get<FetchExternalDocumentUseCase>().call(ExternalDocumentIdParams{m_id});
            result = co_await std::move(fetching);
        } catch (const std::exception &error) {
            result = ApiResult<ExternalDocument>::failure(errorText(error));
        } catch (...) {
            result = ApiResult<ExternalDocument>::emptyFailure();
        }
        // The loader may have been deleted during the wait; nothing of it is touched before this
        // check.
        if (!self)
            co_return;
        // A success without data is shown as a failure as well, since the preview below needs the
        // document itself.
        if (!result.succeeded || !result.data) {
            showFailed(result.joinedMessages());
            co_return;
        }
        // A later load replaces the preview of an earlier one; on the first load the pointer is
        // null and the delete does nothing.
        delete m_preview;
        m_preview = new FilePreview(*result.data, content());
        m_page->addWidget(m_preview);
        showLoaded();
    }

    int m_id;
    QVBoxLayout *m_page = nullptr;
    QPointer<FilePreview> m_preview;
};

} // namespace

namespace historyPreviews {

void openTextPrescription(QWidget *context, const QString &title, const QString &html)
{
    // The default shares: a sheet of 80 % that is not made draggable.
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
