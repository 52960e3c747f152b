#pragma once

#include "frame/core/AppError.h"

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

// The one type-keyed registry of lazy singletons. Registering builds nothing;
// the first lookup of a type runs its factory, later lookups get that instance.
class ServiceLocator
{
public:
    template<typename T>
    void registerLazySingleton(std::function<std::unique_ptr<T>()> factory)
    {
        Entry &entry = m_entries[std::type_index(typeid(T))];
        entry.factory = [factory = std::move(factory)]() -> std::shared_ptr<void> {
            return std::shared_ptr<T>(factory().release());
        };
        entry.instance.reset();
    }

    // Registers T built by its default constructor.
    template<typename T>
    void registerLazySingleton()
    {
        registerLazySingleton<T>([] { return std::make_unique<T>(); });
    }

    template<typename T>
    T &get()
    {
        auto it = m_entries.find(std::type_index(typeid(T)));
        if (it == m_entries.end())
            throw AppError(QStringLiteral("Service non enregistré\u00a0: %1").arg(QString::fromUtf8(typeid(T).name())));
        Entry &entry = it->second;
        if (!entry.instance)
            entry.instance = entry.factory();
        return *static_cast<T *>(entry.instance.get());
    }

    template<typename T>
    bool isRegistered() const
    {
        return m_entries.count(std::type_index(typeid(T))) > 0;
    }

    template<typename T>
    bool isBuilt() const
    {
        auto it = m_entries.find(std::type_index(typeid(T)));
        return it != m_entries.end() && it->second.instance;
    }

    // Forgets every registration and instance; tests start from a clean registry.
    void reset() { m_entries.clear(); }

private:
    struct Entry
    {
        std::function<std::shared_ptr<void>()> factory;
        std::shared_ptr<void> instance;
    };
    std::unordered_map<std::type_index, Entry> m_entries;
};

ServiceLocator &serviceLocator();
