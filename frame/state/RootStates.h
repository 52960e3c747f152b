#pragma once

#include "frame/state/StateHolder.h"

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

// The state holders shared by the pages: one per type for the whole run, each
// created at its first lookup by its creator (the default constructor unless
// one is registered).
class RootStates
{
public:
    template<typename T>
    static T &get()
    {
        RootStates &self = instance();
        const std::type_index key(typeid(T));
        auto it = self.m_holders.find(key);
        if (it == self.m_holders.end()) {
            std::unique_ptr<StateHolder> holder;
            auto creator = self.m_creators.find(key);
            if (creator != self.m_creators.end())
                holder = creator->second();
            else
                holder = std::make_unique<T>();
            it = self.m_holders.emplace(key, std::move(holder)).first;
            self.m_order.push_back(it->second.get());
        }
        return *static_cast<T *>(it->second.get());
    }

    template<typename T>
    static bool isCreated()
    {
        return instance().m_holders.count(std::type_index(typeid(T))) > 0;
    }

    template<typename T>
    static void setCreator(std::function<std::unique_ptr<T>()> creator)
    {
        instance().m_creators[std::type_index(typeid(T))] = [creator = std::move(creator)] {
            return std::unique_ptr<StateHolder>(creator().release());
        };
    }

    // Logout: every created holder drops what it holds of patients and documents.
    static void clearForLogout();

    // Tests start from a clean set of holders.
    static void reset();

private:
    static RootStates &instance();

    std::unordered_map<std::type_index, std::function<std::unique_ptr<StateHolder>()>> m_creators;
    std::unordered_map<std::type_index, std::unique_ptr<StateHolder>> m_holders;
    std::vector<StateHolder *> m_order;
};
