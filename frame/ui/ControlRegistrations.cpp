#include "frame/services/ServiceLocator.h"

// Repositories and use cases of the shared controls (files, practitioners); each is a lazy singleton.
void registerControlServices(ServiceLocator &locator)
{
    (void)locator;
}
