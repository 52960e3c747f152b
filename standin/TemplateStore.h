#pragma once

#include "standin/Practice.h"

#include <QList>
#include <QString>

namespace standin {

// The practice's document templates, one store for every kind: the
// administration lists them all, the prescription editors search those of
// their kind, and the practice writes biology, imaging and paramedical ones.
struct StoredTemplate
{
    int id = 0;
    QString title;
    QString model;
    QString prescription; // HTML
    int documentType = 4; // position in the back-end's list of document kinds
    bool longTermIllness = false;
};

class TemplateStore
{
public:
    explicit TemplateStore(Practice &practice);

    QList<StoredTemplate> templates;

    StoredTemplate *find(int id, int documentType);
    bool remove(int id, int documentType);
    int add(StoredTemplate item);
    // Titles containing the text, case and accents ignored, in title order.
    QList<const StoredTemplate *> search(int documentType, const QString &text) const;

    // The kind of a path word ("ModelBiologicalPrescriptions" → 4), -1 for none.
    static int kindOfResource(const QString &resource);

    static OrderedJson listed(const StoredTemplate &item);   // as the administration lists it
    static OrderedJson searched(const StoredTemplate &item); // as the searches answer it

private:
    int m_lastId = 0;
};

} // namespace standin
