#pragma once

#include <dlfcn.h>

namespace vxtest
{
/** Xvfb runs no window manager, so some window properties name atoms it never made; Xlib's
    default handler would end the test program over such a harmless error. Top-level windows
    (dialogs) need this before they are built. The library is looked up at run time, as the
    framework itself loads it. */
inline void ignoreHarmlessXErrors()
{
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);
    static void* const x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (x11 == nullptr)
        return;
    if (auto set = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
        set ([] (void*, void*) { return 0; });
}
} // namespace vxtest
