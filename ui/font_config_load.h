// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <thread>

// Loads fontconfig's configuration and font list on a thread of its own,
// to be made just before the application object: Qt loads its platform
// plugin and connects to the display meanwhile, which takes about as long,
// and the window's first font then finds fontconfig ready. The destructor
// waits for the load; it must run before anything asks for a font, or
// Qt would load everything a second time.
class FontConfigLoad {
public:
    FontConfigLoad();
    ~FontConfigLoad();

    FontConfigLoad(const FontConfigLoad&) = delete;
    FontConfigLoad& operator=(const FontConfigLoad&) = delete;

private:
    std::thread m_thread;
};
