#pragma once

// The template summary lives with the shared template search field, in the frame.
#include "frame/ui/controls/PrescriptionTemplate.h"
