// SPDX-License-Identifier: GPL-3.0-or-later
#include "tform_brechung.h"
#include "application.h"

int main(int argc, char** argv)
{
    Application app(argc, argv);
    app.ApplyVisualStyle();
    TFormBrechung form;
    form.show();
    return app.exec();
}
