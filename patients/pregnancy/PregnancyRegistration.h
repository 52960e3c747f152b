#pragma once

// The pregnancy follow-up: its services and the history tab's "Suivi de grossesse".
void registerPregnancy();
