#pragma once

// The account type lives with the sign-up, in the frame.
#include "frame/auth/UserAccount.h"
