/*
 * Wraps a given widget in a modal dialog, which takes ownership of it by becoming its parent. An
 * empty title or an empty close label leaves out the matching row.
 */
#include "consultations/printing/DocumentDialog.h"

#include "frame/ui/controls/FormButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

DocumentDialog::DocumentDialog(QWidget *context, const QString &title, QWidget *content, double widthShare,
                               double heightShare, const QString &closeLabel)
    : QDialog(context ? context->window() : nullptr)
    , m_content(content)
{
    // The dialog deletes itself once closed, so it must be created with new, and neither it nor
    // its content may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    setWindowTitle(title);
    setStyleSheet(QStringLiteral("DocumentDialog { background: white; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    if (!title.isEmpty()) {
        auto *heading = new QLabel(title, this);
        heading->setObjectName(QStringLiteral("documentDialogTitle"));
        heading->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: #263238;"));
        column->addWidget(heading);
    }
    content->setParent(this);
    column->addWidget(content, 1);
    if (!closeLabel.isEmpty()) {
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        auto *close = new FormButton(closeLabel, FormButton::Look::Outlined, this);
        close->setObjectName(QStringLiteral("documentDialogClose"));
        connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
        row->addWidget(close);
        column->addLayout(row);
    }
    // A window of 1200 × 800 with shares of 0.8 gives 960 × 640. Without a context there is
    // nothing to measure, and the size is left to the layout.
    if (QWidget *window = context ? context->window() : nullptr)
        resize(int(window->width() * widthShare), int(window->height() * heightShare));
}
