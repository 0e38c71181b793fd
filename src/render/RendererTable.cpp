/*
 * Grows the entry table on demand and logs one warning for each renderer kind that has no collect
 * function.
 */
#include "render/RendererTable.h"

#include "platform/Debug.h"
#include "platform/GameObject.h"

#include <cstdlib>
#include <cxxabi.h>
#include <string>
#include <typeinfo>

RendererTable::Entry& RendererTable::At(int kind) {
    size_t k = static_cast<size_t>(kind);
    // Resizing may move the entries, so a reference from an earlier call must not be kept.
    if (k >= _entries.size()) _entries.resize(k + 1);
    return _entries[k];
}

void RendererTable::Missing(const Renderer& r) {
    Entry& e = At(r.kind());
    if (e.warned) return;
    e.warned = true;
    int status = 0;
    char* readable = abi::__cxa_demangle(typeid(r).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : typeid(r).name();
    // __cxa_demangle allocates with malloc; name already holds a copy.
    std::free(readable);
    Debug::LogWarning("the renderer draws no " + name + " (on '" + r.gameObject()->name() +
                      "'): its kind has no entry");
}
