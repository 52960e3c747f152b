#include "frame/core/AppError.h"

#include <QDebug>

AppError::AppError(QString text)
    : m_text(std::move(text))
    , m_utf8(m_text.toUtf8())
{
}

RaisedFailure::RaisedFailure(const QString &message)
    : AppError(QStringLiteral("Exception\u00a0: ") + message)
{
}

RaisedFailure::RaisedFailure(const QStringList &messages)
    : AppError(QStringLiteral("Exception\u00a0: [") + messages.join(QStringLiteral(", ")) + QLatin1Char(']'))
{
}

QString errorText(const std::exception &error)
{
    if (auto *appError = dynamic_cast<const AppError *>(&error))
        return appError->text();
    // Anything else describes itself in English (a library's wording, a
    // std::bad_alloc): it goes to the debug log and the user reads French.
    qDebug("unexpected error: %s", error.what());
    return QStringLiteral("Une erreur inattendue s'est produite.");
}

QString errorText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return errorText(e);
    } catch (...) {
        return QStringLiteral("Une erreur inattendue s'est produite.");
    }
}
