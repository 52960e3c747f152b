#pragma once

// The vaccination book: its services and the record's vaccination panel.
void registerVaccination();
