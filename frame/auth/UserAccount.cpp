/*
 * Writes an account into an ordered JSON object, one assignment per key, so the order of the
 * statements is the order of the keys.
 */
#include "frame/auth/UserAccount.h"

OrderedJson UserAccount::toJson() const
{
    OrderedJson body;
    body["id"] = id.value_or(0);
    body["userName"] = json::orNull(userName);
    body["email"] = json::orNull(email);
    body["password"] = json::orNull(password);
    body["lastName"] = json::orNull(lastName);
    body["firstName"] = json::orNull(firstName);
    // The name comes from the enumeration itself, so renaming a Gender value changes what is sent.
    body["gender"] = gender ? OrderedJson(enums::name(*gender)) : OrderedJson();
    body["phone"] = json::orNull(phone);
    body["title"] = json::orNull(title);
    body["specialization"] = json::orNull(specialization);
    body["inpe"] = json::orNull(inpe);
    body["isActif"] = json::orNull(isActif);
    body["roleId"] = json::orNull(roleId);
    return body;
}
