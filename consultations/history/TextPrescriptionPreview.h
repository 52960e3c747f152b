#pragma once

#include <QWidget>

class QPushButton;

// A saved text prescription or letter, read only: its title and its content.
class TextPrescriptionPreview : public QWidget
{
    Q_OBJECT

public:
    TextPrescriptionPreview(const QString &title, const QString &html, QWidget *parent = nullptr);

    QPushButton *closeButton() const { return m_close; }

private:
    QPushButton *m_close = nullptr;
};
