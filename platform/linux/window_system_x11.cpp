// SPDX-License-Identifier: GPL-3.0-or-later
// X11 asked over xcb; Wayland and Qt's own platforms need no question.
#include "platform.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <memory>

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_intern_atom_cookie_t AskAtom(xcb_connection_t* c, const char* name)
{
    return xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name);
}

xcb_atom_t Atom(xcb_connection_t* c, xcb_intern_atom_cookie_t cookie)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_get_property_cookie_t AskProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    return xcb_get_property(c, 0, window, property, type, 0, 4096);
}

// The 32-bit values of a property of a window (atoms or window ids).
std::vector<uint32_t> Property(xcb_connection_t* c, xcb_get_property_cookie_t cookie)
{
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr));
    if (!reply || reply->format != 32)
        return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

// EWMH: a window manager runs when the root names a check window that names
// itself, and it can maximise when it lists the maximised state as supported.
// The questions go out together where they can, so the window waits for
// three answers from the server rather than seven.
bool X11WindowManagerMaximises(xcb_connection_t* c, xcb_window_t window)
{
    const xcb_query_tree_cookie_t treeAsked = xcb_query_tree(c, window);
    const xcb_intern_atom_cookie_t checkAsked = AskAtom(c, "_NET_SUPPORTING_WM_CHECK");
    const xcb_intern_atom_cookie_t supportedAsked = AskAtom(c, "_NET_SUPPORTED");
    const xcb_intern_atom_cookie_t maximisedAsked = AskAtom(c, "_NET_WM_STATE_MAXIMIZED_VERT");
    const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, treeAsked, nullptr));
    const xcb_atom_t check = Atom(c, checkAsked);
    const xcb_atom_t supported = Atom(c, supportedAsked);
    const xcb_atom_t maximised = Atom(c, maximisedAsked);
    if (!tree)
        return false;
    const xcb_window_t root = tree->root;
    const xcb_get_property_cookie_t wmAsked = AskProperty(c, root, check, XCB_ATOM_WINDOW);
    const xcb_get_property_cookie_t listAsked = AskProperty(c, root, supported, XCB_ATOM_ATOM);
    const std::vector<uint32_t> wm = Property(c, wmAsked);
    const std::vector<uint32_t> list = Property(c, listAsked);
    if (wm.empty() || Property(c, AskProperty(c, wm.front(), check, XCB_ATOM_WINDOW)) != wm)
        return false;
    return std::find(list.begin(), list.end(), maximised) != list.end();
}

}  // namespace

bool WindowSystemMaximises(const QWindow* window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window)
        return true;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return true;
    return X11WindowManagerMaximises(x11->connection(), static_cast<xcb_window_t>(window->winId()));
}
