#pragma once
// Whether anything draws this process's frames. A renderer counts itself in for as long as it lives
// (FrameDrawing::Scope); work that only decides how the picture is drawn — which parts of a mesh are worth
// rasterising — asks Active() and is skipped when nothing will draw: headless runs, the bot's simulations
// and tests without a window. Nothing the game plays by may depend on it.
namespace FrameDrawing {

namespace detail {
inline int drawers = 0;
} // namespace detail

inline bool Active() {
    return detail::drawers > 0;
}

// Counts one drawer in from its construction to its destruction.
class Scope {
public:
    Scope() { ++detail::drawers; }
    ~Scope() { --detail::drawers; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

} // namespace FrameDrawing
