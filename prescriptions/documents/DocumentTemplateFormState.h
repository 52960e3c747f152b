#pragma once

#include "frame/core/Enums.h"
#include "frame/net/ApiResult.h"
#include "frame/state/StateHolder.h"

#include <QCoro/QCoroTask>

// The title and name typed in "Créer un modèle de document". A successful
// save keeps them: the next opening starts with what was typed last.
class DocumentTemplateFormState : public StateHolder
{
    Q_OBJECT

public:
    QString model;
    QString title;

    void typeTitle(const QString &text);
    void typeModel(const QString &text);
    void clear();
    // Never raises: the back-end's refusal or an error goes to errorMessage
    // and comes back as "Erreur lors de l'enregistrement".
    QCoro::Task<ApiResult<int>> save(QString text, DocumentType kind);

    void clearForLogout() override;
};
