#pragma once

class ServiceLocator;

// The tracking use cases; the repository comes with the patient record's services.
void registerTrackingServices(ServiceLocator &locator);
