/*
 * Holds the one shared registry, created at the first call.
 */
#include "frame/services/ServiceLocator.h"

ServiceLocator &serviceLocator()
{
    static ServiceLocator instance;
    return instance;
}
