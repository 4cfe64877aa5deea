#pragma once
// A script variable (and a puzzle piece's layer value): a name, a type name and
// a value held as text.
#include <string>

namespace pimbley {

class variable {
  public:
    std::string m_strName;
    std::string m_strType = "string";
    std::string m_pValue;
};

}  // namespace pimbley
