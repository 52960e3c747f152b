#pragma once

#include "frame/core/Enums.h"

#include <QString>

#include <optional>

// The path word of the kinds whose templates the practice can write:
// biology, imaging and paramedical prescriptions. Every other kind has none.
std::optional<QString> templateResourceOf(DocumentType kind);
