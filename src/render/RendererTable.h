#pragma once
// Which function gathers each kind of renderer for drawing: one entry per Renderer subclass, found by the
// renderer's kind() (an index into a vector: no type test per renderer per frame). Passes add their
// entries once, when the renderer is made:
//     table.Add<LineRenderer, &StreamPass::AddLine>(*this);
// where AddLine(const LineRenderer&) is a member of the pass. A renderer of a kind without an entry is not
// drawn; the first one of each such kind logs a warning.
#include "platform/graphics/Renderer.h"

#include <vector>

class RendererTable {
public:
    template <class Kind, auto Method, class Pass> void Add(Pass& pass) {
        Entry& e = At(Renderer::KindOf<Kind>());
        e.pass = &pass;
        // The table is indexed by the exact type, so the renderer is a Kind.
        e.collect = [](void* p, const Renderer& r) {
            (static_cast<Pass*>(p)->*Method)(static_cast<const Kind&>(r));
        };
    }

    // Hands r to its kind's entry.
    void Collect(const Renderer& r) {
        size_t kind = static_cast<size_t>(r.kind());
        if (kind < _entries.size() && _entries[kind].collect)
            _entries[kind].collect(_entries[kind].pass, r);
        else
            Missing(r);
    }

private:
    struct Entry {
        void* pass = nullptr;
        void (*collect)(void* pass, const Renderer& r) = nullptr;
        bool warned = false;
    };
    Entry& At(int kind);
    void Missing(const Renderer& r);

    std::vector<Entry> _entries;
};
