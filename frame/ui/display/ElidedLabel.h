#pragma once

#include <QLabel>

// A one-line plain text that may be narrower than the text: it ends with "…"
// where it is cut and its tooltip then gives the whole text, so a column can
// be narrow without hiding what an address or a period reads. Given more
// lines, it wraps on them and cuts the last. It asks for
// the whole text's width and needs only a few letters' width. The tooltip is
// its own: empty while the text shows whole.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget *parent = nullptr);
    explicit ElidedLabel(const QString &text, QWidget *parent = nullptr);

    // The text to show whole when there is room. QLabel::text() reads what
    // is shown, the cut text included.
    void setFullText(const QString &text);
    QString fullText() const { return m_full; }
    bool isElided() const;

    // Never narrower than this text whole: a prompt of our own that stands
    // in the label until there is a name to show.
    void setLeastText(const QString &text);

    // Wraps the text on up to this many lines, the last one cut with "…"
    // when the text needs more; one line by default. On more than one line
    // text() stays the whole text and only the painting is cut.
    void setMaximumLines(int lines);
    int maximumLines() const { return m_lines; }
    // The lines painted now, joined by line breaks.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // What the label adds around its text: margins, indent, padding.
    int chrome() const;
    void elide();

    // The text as shown in `room` pixels: cut on one line, or wrapped on
    // at most m_lines lines joined by line breaks.
    QString fitted(int room) const;
    int linesFor(int room) const;

    QString m_full;
    QString m_least;
    int m_lines = 1;
};
