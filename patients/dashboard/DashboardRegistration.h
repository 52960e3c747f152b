#pragma once

// The dashboard, the page of "/".
void registerDashboard();
