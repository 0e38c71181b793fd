/*
 * Copies the compile-time list of kinds into a vector on the first call and returns that same
 * vector afterwards.
 */
#include "content/ElementNames.h"

#include "content/CourseElements.h"

namespace CourseElements {

const std::vector<std::string_view>& ElementNames() {
    static const std::vector<std::string_view> names(ElementKinds.begin(), ElementKinds.end());
    return names;
}

} // namespace CourseElements
