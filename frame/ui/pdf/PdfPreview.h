#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>

class BusyIndicator;
class PdfPages;
class QFont;
class QLabel;
class QToolButton;

enum class PdfPreviewStatus { idle = 0, busy = 1, done = 2, error = 3 };

// A PDF held in memory, shown with its toolbar: previous and next page, zoom,
// single page or continuous, save and print, and a status indicator that
// returns to idle one second after each save or print.
class PdfPreview : public QWidget
{
    Q_OBJECT

public:
    PdfPreview(QByteArray bytes, QString fileName, QWidget *parent = nullptr);
    ~PdfPreview() override;

    QString fileName() const { return m_fileName; }
    // Whom the document is about (a patient's name): the first part of the
    // name the save proposes, before the document's own name and the day.
    void setSubject(QString subject) { m_subject = std::move(subject); }
    QString proposedSaveName() const;
    const QByteArray &bytes() const { return m_bytes; }
    PdfPreviewStatus status() const { return m_status; }
    bool isContinuous() const { return m_continuous; }
    int currentPage() const;
    int pageCount() const;
    qreal zoomFactor() const;
    // False when the bytes are not a PDF that can be shown; the preview then
    // says "Le document PDF est illisible." in place of the pages.
    bool isReadable() const;

    QToolButton *button(const QString &toolTip) const;

    // The file name as the toolbar shows it: at most two lines of the given
    // width, the second cut with an ellipsis when the name is longer.
    static QString twoLinesOf(const QString &name, const QFont &font, int width);

    static constexpr qreal zoomStep = 0.5;
    static constexpr qreal smallestZoom = 0.5;
    static constexpr qreal largestZoom = 5.0;

Q_SIGNALS:
    void statusChanged(PdfPreviewStatus status);

private:
    QToolButton *addButton(QWidget *bar, char16_t glyph, const QString &toolTip);
    void setStatus(PdfPreviewStatus status);
    void idleLater();
    void goToPage(int page);
    void zoomBy(qreal step);
    void switchMode();
    QCoro::Task<> save();
    QCoro::Task<> print();

    QByteArray m_bytes;
    QString m_fileName;
    QString m_subject;
    QBuffer m_buffer;
    // The PDF engine's pages and view; none when the engine is missing.
    std::unique_ptr<PdfPages> m_pages;
    QLabel *m_name = nullptr;
    QLabel *m_statusMark = nullptr;
    BusyIndicator *m_busy = nullptr;
    QToolButton *m_mode = nullptr;
    QToolButton *m_download = nullptr;
    QToolButton *m_print = nullptr;
    QLabel *m_unreadable = nullptr;
    bool m_saving = false;
    bool m_printing = false;
    QList<QToolButton *> m_buttons;
    PdfPreviewStatus m_status = PdfPreviewStatus::idle;
    bool m_continuous = false;
    quint64 m_statusSerial = 0;
};
