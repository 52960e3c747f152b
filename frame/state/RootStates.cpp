#include "frame/state/RootStates.h"

RootStates &RootStates::instance()
{
    static RootStates states;
    return states;
}

void RootStates::clearForLogout()
{
    for (StateHolder *holder : instance().m_order)
        holder->clearForLogout();
}

void RootStates::reset()
{
    RootStates &self = instance();
    self.m_order.clear();
    self.m_holders.clear();
    self.m_creators.clear();
}
