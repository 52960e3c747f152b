#include "frame/services/ServiceLocator.h"

// Repositories and use cases of sign-in, sign-up and the practice; each is a lazy singleton.
void registerAuthServices(ServiceLocator &locator)
{
    (void)locator;
}
