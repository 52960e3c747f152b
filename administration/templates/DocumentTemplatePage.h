#pragma once

#include "prescriptions/templates/DocumentTemplate.h"
#include "frame/net/ApiResult.h"

#include <QCoro/QCoroTask>

// One page of the administration's template list, built from the whole list
// the back-end sends. `data` holds the templates of the page shown; a page
// beyond the last (its last row deleted) becomes the last. A refusal keeps
// the server's messages so that the screen can show them. A raised error is
// not caught: the load completes with it.
QCoro::Task<PagedApiResult<DocumentTemplate>> fetchDocumentTemplatePage(int currentPage, int pageSize);

// The page of `all` at `currentPage`, as the list shows it.
PagedApiResult<DocumentTemplate> documentTemplatePageOf(const QList<DocumentTemplate> &all, int currentPage,
                                                        int pageSize);
