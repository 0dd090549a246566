// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"
#include "command_line.h"
#include "tform_brechung.h"

#include <memory>

int main(int argc, char** argv)
{
    if (const std::optional<int> status = AnswerCommandLine(argc, argv))
        return *status;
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
