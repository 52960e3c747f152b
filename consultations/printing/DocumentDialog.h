#pragma once

#include <QDialog>

// A modal dialog over the window of `context`, `widthShare` and
// `heightShare` of the window's size, with a title row and the content. With
// a close label it ends with that button; an outside click does not close it.
class DocumentDialog : public QDialog
{
    Q_OBJECT

public:
    DocumentDialog(QWidget *context, const QString &title, QWidget *content, double widthShare, double heightShare,
                   const QString &closeLabel = QStringLiteral("Fermer"));

    QWidget *content() const { return m_content; }

private:
    QWidget *m_content;
};
