#pragma once
// The browser build's stand-in for libepoxy's header: WebGL2's functions are OpenGL ES 3.0's, linked
// directly, so there is nothing to load. epoxy_gl_version() reads the context's version as epoxy does
// (major * 10 + minor).
#include <GLES3/gl3.h>
#include <cstdio>
#include <cstring>

inline int epoxy_gl_version() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) return 0;
    const char* es = std::strstr(version, "OpenGL ES ");
    int major = 0, minor = 0;
    if (std::sscanf(es ? es + 10 : version, "%d.%d", &major, &minor) != 2) return 0;
    return major * 10 + minor;
}
