#pragma once

// Plugs the practice administration into the frame: its services, the
// practitioners lookup of the shared practitioner picker and the page of
// "/administration". Called once at start-up, before the first window opens.
void registerAdministration();
