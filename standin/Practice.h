#pragma once

#include <QHash>
#include <QList>
#include <QRandomGenerator>
#include <QString>

#include <nlohmann/json.hpp>

#include <any>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace standin {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

struct User
{
    int id = 0;
    QString userName;
    QString password;
    QString role;
    QString firstName;
    QString lastName;
    QString email;
    QString gender;
    QString title;
    QString specialization;
    bool practitioner = false;
    int medicalOfficeId = 1;
};

// The in-memory practice that the stand-in serves. Features keep their own
// data in parts of it, each created (and seeded) at its first use.
class Practice
{
public:
    // The practice of the demo accounts file.
    Practice();

    QList<User> users;
    OrderedJson medicalOffice;

    // Sign-in: a fresh token per login.
    QString issueToken(const User &user);
    const User *userForToken(const QString &token) const;
    const User *findUser(const QString &userName) const;
    const User *findUser(int id) const;

    // A new identifier of its kind. The documents one PDF route prints by
    // their identifier alone (letters, biology, imaging and paramedical
    // prescriptions, dental cares) are numbered in one sequence, as the
    // back-end's one table of documents numbers them: an identifier names
    // one of them only.
    int nextId(const QString &kind);
    static bool printedByIdAlone(const QString &kind);

    // Deterministic sample data: every run seeds the same practice.
    QRandomGenerator &random() { return m_random; }

    template<typename T>
    T &part()
    {
        auto it = m_parts.find(std::type_index(typeid(T)));
        if (it == m_parts.end())
            it = m_parts.emplace(std::type_index(typeid(T)), std::make_shared<T>(*this)).first;
        return *std::static_pointer_cast<T>(it->second);
    }

private:
    QHash<QString, int> m_tokens;
    QHash<QString, int> m_nextIds;
    QRandomGenerator m_random{20261216u};
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_parts;
};

} // namespace standin
