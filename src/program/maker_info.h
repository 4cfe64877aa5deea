#pragma once
// The maker's addresses, shown in messages and link labels and opened by the
// launcher's buttons. They are settings of the program, kept in one place, so
// a release can carry its own without touching the code that shows them.
#include <string>

namespace pimbley {

struct MakerInfo {
    std::string name = "Pimbley";
    std::string supportEmail = "support@pimbley.example";
    std::string webAddress = "www.pimbley.example";
    std::string webSite = "https://www.pimbley.example/";
    std::string productPage = "https://www.pimbley.example/pimbley/";
};

}  // namespace pimbley
