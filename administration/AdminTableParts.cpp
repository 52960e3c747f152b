#include "administration/AdminTableParts.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace admintable {

QScrollArea *rowsScrollArea(const QString &scrollName, const QString &name, QWidget *parent, QWidget *&host,
                            QVBoxLayout *&rows)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(scrollName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    host = new QWidget;
    host->setObjectName(name);
    host->setStyleSheet(QStringLiteral("#%1 { background: white; }").arg(name));
    rows = new QVBoxLayout(host);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->addStretch();
    scroll->setWidget(host);
    return scroll;
}

} // namespace admintable
