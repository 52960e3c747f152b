/*
 * Reads a reply's success flag leniently, a missing one being false, and its messages strictly.
 */
#include "frame/net/Replies.h"

namespace replies {

bool succeeded(const Json &body)
{
    auto it = body.find("succeeded");
    return it != body.end() && it->is_boolean() && it->get<bool>();
}

QStringList messagesOf(const Json &body)
{
    return json::requireStringList(body, "messages");
}

} // namespace replies
