// Every fixed text of the program and the built-in table rows, as named
// constants. Each area of the tool keeps its texts in its own header below;
// include this one header to reach them all.
#pragma once

#include "tool/constants_context.h"
#include "tool/constants_entry.h"
#include "tool/constants_tables.h"
