#pragma once

#include <QString>

// The plain text of an assistant reply, as the copy button puts it on the
// clipboard: markdown marks removed, template variables such as
// "[NOM_PATIENT]" kept as they are. A text that cannot be processed comes
// back unchanged.
QString markdownToPlainText(const QString &markdown);

// A reply as HTML for a rich-text field, followed by a line break. The
// markdown is read without its raw HTML and the result is written by our
// fragment writer, so no tag, script or image of the reply survives.
QString markdownToHtml(const QString &markdown);
