#pragma once

// Plugs the practice administration into the frame: its services and the
// practitioners lookup of the shared practitioner picker. Called once at
// start-up, before the first window opens.
void registerAdministration();
