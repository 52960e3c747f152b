/*
 * Reads a login reply field by field, each through a require call, and returns the structure only
 * once every read has passed.
 */
#include "frame/auth/LoginReply.h"

LoginReply LoginReply::fromJson(const Json &data)
{
    const Json &object = json::requireObject(data, "data");
    LoginReply reply;
    reply.token = json::requireString(object, "token");
    // Not kept, but a reply without them is not the back-end's.
    json::requireInt(object, "expiresIn");
    json::requireString(object, "refreshToken");
    // The account's values sit one level down, so the four reads below take "user", not the outer
    // object.
    const Json &user = json::requireObject(object, "user", nullptr);
    reply.userId = json::requireInt(user, "id");
    reply.medicalOfficeId = json::requireInt(user, "medicalOfficeId");
    reply.role = json::requireString(user, "role");
    reply.userName = json::requireString(user, "userName");
    return reply;
}
