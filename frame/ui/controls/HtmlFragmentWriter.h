#pragma once

#include <QString>

class QTextDocument;

// Our one way from a rich-text document to HTML: paragraphs, lists and runs
// with inline styles ("font-style: italic", "text-decoration: underline",
// "font-size: Npx"…). Stable: writing what it read gives the same text again.
namespace htmlfragment {

// The empty document writes as the empty text.
QString write(const QTextDocument &document);

// Whether a text can be read as HTML: every tag that opens is closed by ">".
bool isReadable(const QString &html);

// Text for an HTML body: &, <, > and quotes escaped, line breaks as <br/>.
QString escape(const QString &text);

// The style sheet that makes read paragraphs and lists look as they were written.
QString defaultStyleSheet();

} // namespace htmlfragment
