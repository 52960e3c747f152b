#pragma once

class ServiceLocator;

// The agenda's repository and use cases, each a lazy singleton.
void registerAgendaServices(ServiceLocator &locator);
