#pragma once
// The content checker as the program runs it: the game is loaded through the
// program's own assembly (app/runtime.h) and checked by checker/.
#include <iosfwd>
#include <string>

#include "checker/content_check.h"

namespace pimbley {

// Checks the content tree of `programFolder` (see checker/content_check.h),
// loading it with a headless game of its own.
int CheckContentTree(const std::string& programFolder, std::ostream& out,
                     const CheckOptions& options = {});

}  // namespace pimbley
