#pragma once

class ServiceLocator;

// Plugs the agenda into the frame and the patients: its services, the page
// of "/appointment", "Prendre un rendez-vous" in the patients table's row
// menu and among the record's actions. Called once at start-up, before the
// first window opens.
void registerAgenda();

// The agenda's repository and use cases, each a lazy singleton.
void registerAgendaServices(ServiceLocator &locator);
