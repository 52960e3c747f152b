#pragma once

#include <QString>
#include <QStringList>

#include <exception>

// The one error type raised below the layer that catches it. Its text is what
// reaches the user through a failed ApiResult, so it is always readable French
// (or the back-end's own words).
class AppError : public std::exception
{
public:
    explicit AppError(QString text);

    const QString &text() const { return m_text; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};

// A failure the back-end reported and that a raising data source turns into an
// error. Its text reads "Exception: " followed by the carried message.
class RaisedFailure : public AppError
{
public:
    explicit RaisedFailure(const QString &message);
    // A list reads as its items between square brackets, separated by ", ".
    explicit RaisedFailure(const QStringList &messages);
};

// The text by which any caught error describes itself.
QString errorText(const std::exception &error);
QString errorText(const std::exception_ptr &error);
