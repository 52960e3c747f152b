#pragma once

#include "prescriptions/templates/DocumentTemplate.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

// The plain text of a template's HTML: tags removed, then the usual named
// references, then decimal and hexadecimal ones. A reference that names no
// character (0, a surrogate, beyond U+10FFFF, too many digits) stays as
// written. Never fails.
QString templatePreviewText(const DocumentTemplate &item);

// The list's "Aperçu du contenu": the preview text, cut to 150 characters
// with "..." when longer. The cut never splits a surrogate pair.
QString templatePreviewCell(const DocumentTemplate &item);
inline constexpr int templatePreviewLength = 150;

// Whether a stored content reads as HTML: every "<" opens a tag that closes.
// "Tension < 14" does not: it is a plain text, shown and kept as written.
bool templateReadsAsHtml(const QString &content);

// Labels of a kind in the administration's template list.
QString documentTypeListLabel(DocumentType kind);

// Labels and texts of a kind on the template pages.
QString documentTypeLabel(DocumentType kind);
QString documentTypeDescription(DocumentType kind);
QString editTemplateTitle(DocumentType kind);
// Only the three kinds the practice can write have one; "" for the others.
QString createTemplateTitle(DocumentType kind);
// "Créer le " and the kind's label in lower case, as the practice reads it.
QString createTemplateButtonLabel(DocumentType kind);

char16_t documentTypeIcon(DocumentType kind);
QColor documentTypeAccent(DocumentType kind);

// The template variables offered while writing, by group, in order.
struct TemplateVariableGroup
{
    QString heading;
    QStringList tokens;
};
const QList<TemplateVariableGroup> &templateVariableGroups();

inline constexpr int documentTemplatePageSize = 10;
