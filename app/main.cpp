// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"
#include "command_line.h"
#include "program_end.h"
#include "tform_brechung.h"

#include <memory>

namespace {

// The desktop: exec() returns once the program has ended; the window goes
// before the application object.
int RunUntilEnd(int& argc, char** argv)
{
    std::unique_ptr<Application> app;
    {
        DisplayConnectionGuard guard;
        app = StartApplication(argc, argv);
    }
    app->ApplyVisualStyle();
    TFormBrechung form;
    app->SetMainWindow(&form);
    form.show();
    return app->exec();
}

// The browser: exec() hands the page back to the browser by throwing, and
// its frames, Qt's event loop object among them, are meant to stay on the
// stack. A call made while this frame holds something to destroy gets an
// exception wrapper that sets the stack pointer back above those frames;
// the next event's calls then overwrite the event loop, and the end writes
// through what they left there. So nothing here is destroyed: the
// application and its window live as long as the page.
int RunForPage(int& argc, char** argv)
{
    Application* app = nullptr;
    {
        DisplayConnectionGuard guard;
        app = StartApplication(argc, argv).release();
    }
    app->ApplyVisualStyle();
    auto* form = new TFormBrechung;
    app->SetMainWindow(form);
    form->show();
    return app->exec();
}

}  // namespace

int main(int argc, char** argv)
{
    if (const std::optional<int> status = AnswerCommandLine(argc, argv))
        return *status;
    return ExecReturns() ? RunUntilEnd(argc, argv) : RunForPage(argc, argv);
}
