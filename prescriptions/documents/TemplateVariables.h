#pragma once

#include <QList>
#include <QString>

struct Consultation;
struct Patient;

// The bracketed tokens of templates and generated letters, in the order they
// are replaced, under the headings the template editors show them with.
struct TemplateVariable
{
    QString group;
    QString token;
};

const QList<TemplateVariable> &templateVariables();

// The text (HTML) with every token replaced by the open patient's, the
// clock's and the consultation's values. Each value goes in escaped, so an
// address holding "&" or "<" reads as typed and brings no markup in; the
// consultation's two observation texts go in as their plain text, their
// paragraphs as line breaks. The clock is read once.
QString substituteTemplateVariables(const QString &text, const Consultation &consultation, const Patient &patient);
