/*
 * Makes the starting value of a sign-up and turns a filled one into the JSON body to post. The
 * preset covers the account alone, so the practice's own values stay absent until something writes
 * them.
 */
#include "frame/auth/MedicalOfficeRegistration.h"

MedicalOfficeRegistration MedicalOfficeRegistration::forSignUp()
{
    MedicalOfficeRegistration registration;
    UserAccount user;
    user.title = QStringLiteral("Dr");
    user.specialization = QStringLiteral("Généraliste");
    user.gender = Gender::male;
    registration.user = user;
    return registration;
}

OrderedJson MedicalOfficeRegistration::toJson() const
{
    OrderedJson body;
    body["name"] = json::orNull(name);
    // With value_or, a text never typed and one typed then emptied both go out as "".
    body["address"] = address.value_or(QString());
    body["city"] = city.value_or(QString());
    body["postalCode"] = postalCode.value_or(QString());
    body["phoneNumber"] = phoneNumber.value_or(QString());
    body["email"] = email.value_or(QString());
    body["website"] = QString();
    body["notes"] = notes.value_or(QString());
    body["iceNumber"] = QString();
    body["taxFiscalNumber"] = QString();
    body["patenteNumber"] = QString();
    body["tradeRegisterNumber"] = QString();
    if (user)
        body["user"] = user->toJson();
    return body;
}
