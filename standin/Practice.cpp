/*
 * Loads the practice and its users from a JSON resource built into the program, then answers
 * sign-in lookups and hands out identifiers. A token is stored with the user's id, not a pointer,
 * so userForToken searches the user list afresh on each call. Identifier counters are kept per
 * kind and start on first use.
 */
#include "standin/Practice.h"

#include <QFile>
#include <QUuid>

// The stand-in is a static library: its resources are registered by hand.
static void initStandinResources()
{
    // This Qt macro cannot be used inside a namespace, hence a function at file scope.
    Q_INIT_RESOURCE(standin);
}

namespace standin {

namespace {

// A missing key or a value that is not a string gives an empty QString instead of an exception.
QString text(const Json &object, const char *key)
{
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

} // namespace

Practice::Practice()
{
    // Must come before the file is opened, or the ":/" path may not be found.
    initStandinResources();
    QFile file(QStringLiteral(":/standin/data/accounts.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("stand-in: the demo accounts file is missing");
    const Json config = Json::parse(file.readAll().toStdString());
    medicalOffice = OrderedJson::parse(config.at("medicalOffice").dump());
    for (const Json &u : config.at("users")) {
        User user;
        user.id = u.at("id").get<int>();
        user.userName = text(u, "userName");
        user.password = text(u, "password");
        user.role = text(u, "role");
        user.firstName = text(u, "firstName");
        user.lastName = text(u, "lastName");
        user.email = text(u, "email");
        user.gender = text(u, "gender");
        user.title = text(u, "title");
        user.specialization = text(u, "specialization");
        user.practitioner = u.value("practitioner", false);
        users.append(user);
    }
    // nextId adds one before returning, so the first new user gets 101.
    m_nextIds.insert(QStringLiteral("user"), 100);
}

QString Practice::issueToken(const User &user)
{
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces) + QUuid::createUuid().toString(QUuid::Id128);
    m_tokens.insert(token, user.id);
    return token;
}

const User *Practice::userForToken(const QString &token) const
{
    auto it = m_tokens.constFind(token);
    // Null for an unknown token, and also when its user is no longer in the list.
    return it == m_tokens.constEnd() ? nullptr : findUser(*it);
}

const User *Practice::findUser(const QString &userName) const
{
    for (const User &user : users)
        if (user.userName == userName)
            return &user;
    return nullptr;
}

const User *Practice::findUser(int id) const
{
    for (const User &user : users)
        if (user.id == id)
            return &user;
    return nullptr;
}

bool Practice::printedByIdAlone(const QString &kind)
{
    static const QStringList kinds{QStringLiteral("biologicalPrescription"), QStringLiteral("imagingPrescription"),
                                   QStringLiteral("paramedicalPrescription"), QStringLiteral("medicalLetter"),
                                   QStringLiteral("dentalCare")};
    return kinds.contains(kind);
}

int Practice::nextId(const QString &kind)
{
    int &next = m_nextIds[printedByIdAlone(kind) ? QStringLiteral("consultationDocument") : kind];
    // A kind not seen before starts at 0 and is lifted to 1000, so its first id is 1001. A
    // medicalLetter numbered 1001 is followed by a dentalCare numbered 1002, as both use one
    // counter.
    if (next == 0)
        next = 1000;
    return ++next;
}

} // namespace standin
