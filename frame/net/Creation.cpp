#include "frame/net/Creation.h"

#include <QHash>

namespace creation {

namespace {

QHash<QString, std::shared_ptr<void>> &memories()
{
    static QHash<QString, std::shared_ptr<void>> held;
    return held;
}

} // namespace

std::shared_ptr<void> &detail::slot(const QString &key)
{
    return memories()[key];
}

OrderedJson asDraft(OrderedJson body)
{
    if (body.is_object()) {
        body.erase("createdDate");
        body.erase("updatedDate");
    }
    if (body.is_object() || body.is_array())
        for (auto &item : body)
            item = asDraft(std::move(item));
    return body;
}

void forgetAll()
{
    // A creation still on its way keeps its own copy; it is dropped from the
    // session, so no later form finds it.
    memories().clear();
}

} // namespace creation
