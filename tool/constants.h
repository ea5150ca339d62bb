// Every fixed text of the program and the built-in table rows, as named
// constants. Each area of the tool keeps its texts in its own header below;
// include this one header to reach them all.
#pragma once

#include "tool/constants_catalogue.h"
#include "tool/constants_commands_read.h"
#include "tool/constants_context.h"
#include "tool/constants_entry.h"
#include "tool/constants_finding.h"
#include "tool/constants_help.h"
#include "tool/constants_io.h"
#include "tool/constants_messages.h"
#include "tool/constants_modbus.h"
#include "tool/constants_net_status.h"
#include "tool/constants_settings.h"
#include "tool/constants_status.h"
#include "tool/constants_tables.h"
