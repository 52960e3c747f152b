#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A user's round badge: the first character of the user name in capitals,
// white and bold, on one of the 18 primary colours picked by the name.
class UserAvatar : public QWidget
{
    Q_OBJECT

public:
    explicit UserAvatar(QString userName = {}, int diameter = 40, QWidget *parent = nullptr);

    void setUserName(const QString &userName);
    QString userName() const { return m_userName; }

    QSize sizeHint() const override;

    // "?" for an empty name.
    static QString initial(const QString &userName);
    // FNV-1a over the UTF-8 bytes: the same name gives the same colour in
    // every run and on every machine.
    static quint32 nameHash(const QString &userName);
    static int colorIndex(const QString &userName);
    static QColor color(const QString &userName);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_userName;
    int m_diameter;
};
