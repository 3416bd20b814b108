// Checks of the end-to-end driver beyond those in driver.cpp: included by
// driver.cpp after its helpers, before its table of commands.
#pragma once

// Entries for the driver's table: {"name", CheckFunction, nullptr, "what"},
#define MORE_CHECK_COMMANDS
