#pragma once

#include "console/context.h"

// Main-menu key F3: adds and deletes destination names.
void EditDestinations(Context& ctx);
