// A header of the lower library, which everybody may include.
#pragma once
