// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows clipboard's text for the end-to-end test under Wine, read and
// written on the Windows side: Wine hands the clipboard over to X only now
// and then.
//   windows_clipboard           prints the text, as UTF-8
//   windows_clipboard --set T   puts the text T there
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Another program may hold the clipboard for a moment.
bool Open()
{
    for (int i = 0; i < 200; ++i) {
        if (OpenClipboard(nullptr))
            return true;
        Sleep(10);
    }
    return false;
}

std::wstring Wide(const char* utf8)
{
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring w(n > 0 ? n : 1, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &w[0], n);
    return w;
}

int Print()
{
    std::string text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* w = static_cast<const wchar_t*>(GlobalLock(data))) {
            const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
            text.resize(n > 0 ? n - 1 : 0);
            WideCharToMultiByte(CP_UTF8, 0, w, -1, &text[0], n, nullptr, nullptr);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

int Set(const char* utf8)
{
    const std::wstring w = Wide(utf8);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, w.size() * sizeof(wchar_t));
    if (!memory) {
        CloseClipboard();
        return 1;
    }
    std::memcpy(GlobalLock(memory), w.c_str(), w.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    EmptyClipboard();
    const bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    return set ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (!Open())
        return 1;
    return argc == 3 && !std::strcmp(argv[1], "--set") ? Set(argv[2]) : Print();
}
