#include "frame/text/PlainText.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

QString plainToolTip(const QString &text)
{
    if (text.isEmpty())
        return {};
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

bool htmlShowsSomething(const QString &html)
{
    if (html.trimmed().isEmpty())
        return false;
    QTextDocument document;
    document.setHtml(html);
    // An image or another object stands in the text as U+FFFC, which is no blank.
    if (!document.toPlainText().trimmed().isEmpty())
        return true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
            return true;
    }
    return document.rootFrame()->childFrames().size() > 0;
}
