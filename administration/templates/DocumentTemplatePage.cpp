/*
 * Pages the template list on the client: each fetch asks the use case for the whole list, and a
 * pure function cuts out one page and derives its paging fields.
 */
#include "administration/templates/DocumentTemplatePage.h"

#include "prescriptions/templates/TemplateUseCases.h"
#include "frame/services/ServiceLocator.h"

PagedApiResult<DocumentTemplate> documentTemplatePageOf(const QList<DocumentTemplate> &all, int currentPage,
                                                        int pageSize)
{
    PagedApiResult<DocumentTemplate> page;
    // Keeps the division and the offset below valid when pageSize is zero or negative.
    const int size = qMax(1, pageSize);
    page.pageSize = pageSize;
    page.totalCount = int(all.size());
    // Rounds up: 21 templates at size 10 give (21 + 9) / 10 = 3 pages; an empty list gives 0.
    page.totalPages = (page.totalCount + size - 1) / size;
    page.currentPage = qMax(1, currentPage);
    // With no pages at all, currentPage is not lowered to 0.
    if (page.totalPages > 0 && page.currentPage > page.totalPages)
        page.currentPage = page.totalPages;
    // Page 3 at size 10 starts at index 20.
    page.data = all.mid(qsizetype(page.currentPage - 1) * size, size);
    page.succeeded = true;
    page.hasPreviousPage = page.currentPage > 1;
    page.hasNextPage = page.currentPage < page.totalPages;
    return page;
}

QCoro::Task<PagedApiResult<DocumentTemplate>> fetchDocumentTemplatePage(int currentPage, int pageSize)
{
    const ApiResult<QList<DocumentTemplate>> result = co_await serviceLocator().get<GetDocumentTemplatesUseCase>().call();
    if (!result.succeeded) {
        PagedApiResult<DocumentTemplate> page;
        page.currentPage = currentPage;
        page.pageSize = pageSize;
        page.messages = result.messages;
        co_return page;
    }
    co_return documentTemplatePageOf(result.data.value_or(QList<DocumentTemplate>{}), currentPage, pageSize);
}
