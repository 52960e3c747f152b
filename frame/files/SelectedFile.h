#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A file entering the application: its name (the last segment of its path)
// and its whole content.
struct SelectedFile
{
    QString name;
    QByteArray bytes;

    bool operator==(const SelectedFile &) const = default;
};

// The files read from a pick or a drop, and a French sentence for each file
// that was refused.
struct FileReadOutcome
{
    QList<SelectedFile> files;
    QStringList refusals;
};
