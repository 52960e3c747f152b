#pragma once

#include <QString>

// A tooltip that shows the text as it stands. Qt renders a tooltip as rich
// text as soon as it looks like HTML, so a posology "<b>2 cp</b>" from the
// server would come out bold, and an <img> would be fetched: the text is
// escaped into a rich text that reads exactly as the original.
QString plainToolTip(const QString &text);

// Whether an HTML text shows anything: empty paragraphs, line breaks and
// blanks ("<p><br/></p>", what an emptied editor holds) show nothing. An
// image, a rule or a table counts as something shown.
bool htmlShowsSomething(const QString &html);
