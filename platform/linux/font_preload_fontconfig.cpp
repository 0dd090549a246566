// SPDX-License-Identifier: GPL-3.0-or-later
// fontconfig, which Qt uses on Linux.
#include "platform.h"

#include <fontconfig/fontconfig.h>

#include <locale.h>
#include <system_error>

namespace {

void LoadFontConfig()
{
    // Qt sets the process's locale meanwhile; the numbers in fontconfig's
    // files are read in a locale of this thread's own.
    const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    if (c != locale_t(nullptr))
        uselocale(c);
    FcInit();
    if (c != locale_t(nullptr)) {
        uselocale(LC_GLOBAL_LOCALE);
        freelocale(c);
    }
}

}  // namespace

FontPreload::FontPreload()
{
    try {
        m_thread = std::thread(LoadFontConfig);
    } catch (const std::system_error&) {
        // No thread to be had: Qt loads fontconfig itself when it needs it.
    }
}

FontPreload::~FontPreload()
{
    if (m_thread.joinable())
        m_thread.join();
}

// fontconfig's settings (the desktop's) decide.
QFont::HintingPreference CaptionHinting() { return QFont::PreferDefaultHinting; }
