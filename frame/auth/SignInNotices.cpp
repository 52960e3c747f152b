#include "frame/auth/SignInNotices.h"

#include <QList>

namespace signInNotices {

namespace {

QList<Notice> &notices()
{
    static QList<Notice> list;
    return list;
}

} // namespace

void add(Notice notice)
{
    if (notice)
        notices().append(std::move(notice));
}

void showAll(QWidget *window)
{
    // A copy: a notice may compose or clear the list while it shows.
    const QList<Notice> current = notices();
    for (const Notice &notice : current) {
        try {
            notice(window);
        } catch (...) {
            // Nothing of it shows; the sign-in itself stands.
        }
    }
}

void clear()
{
    notices().clear();
}

} // namespace signInNotices
