// A higher library, including downward only.
#pragma once
#include "low/fine.h"
