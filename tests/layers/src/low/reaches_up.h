// A lower library that reaches up: the check of the includes must refuse it.
#pragma once
#include "low/fine.h"
#include "high/above.h"
