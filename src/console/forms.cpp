#include "console/forms.h"

// Placeholder until the forms are drawn: every form is empty.
const ScreenForm& FormData(Form, bool) {
    static const ScreenForm empty;
    return empty;
}

void ShowForm(Context& ctx, Form form) {
    const ScreenForm& f = FormData(form, ctx.config.displayMode == "C");
    for (int r = 0; r < f.height; ++r)
        for (int c = 0; c < f.width; ++c)
            ctx.screen.Put(f.top + r, f.left + c, f.cells[r * f.width + c]);
}
