#include "shell/shell.h"

#include "console/kit.h"

// Placeholder until the start-up and the main menu are built.
void RunTfcdesk(Context& ctx) {
    TerminateProgram(ctx);
}
