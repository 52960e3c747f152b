#include "frame/state/RootStates.h"

#include "frame/net/Creation.h"

RootStates &RootStates::instance()
{
    static RootStates states;
    return states;
}

void RootStates::clearForLogout()
{
    for (StateHolder *holder : instance().m_order)
        holder->clearForLogout();
    // What went unanswered belongs to the session that sent it.
    creation::forgetAll();
}

void RootStates::reset()
{
    RootStates &self = instance();
    self.m_order.clear();
    self.m_holders.clear();
    self.m_creators.clear();
    creation::forgetAll();
}
