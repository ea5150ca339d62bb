// Every fixed text of the program and the built-in table rows, as named
// constants. Each area of the tool keeps its texts in its own header below;
// include this one header to reach them all.
#pragma once

#include "tool/constants/catalogue.h"
#include "tool/constants/commands_read.h"
#include "tool/constants/context.h"
#include "tool/constants/entry.h"
#include "tool/constants/finding.h"
#include "tool/constants/help.h"
#include "tool/constants/io.h"
#include "tool/constants/messages.h"
#include "tool/constants/net_status.h"
#include "tool/constants/settings.h"
#include "tool/constants/status.h"
#include "tool/constants/tables.h"
