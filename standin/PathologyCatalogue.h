#pragma once

#include <QList>
#include <QString>

namespace standin {

struct CataloguePathology
{
    int id = 0;
    QString codeCIM;
    QString description;
};

// The ICD-10 labels in French that the pathology search looks through.
const QList<CataloguePathology> &pathologyCatalogue();
const CataloguePathology *findPathology(int id);

} // namespace standin
