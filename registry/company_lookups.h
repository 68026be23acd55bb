#pragma once
// The company form's three country fields, each chosen from the countries' table through its
// own run number of the countries' list.

#include <array>
#include <string_view>

namespace zev {

struct CountryLookup {
    std::string_view field;    // the record's field: "EMP:PAIS"
    std::string_view control;  // its entry
    std::string_view button;   // the button beside it, which opens the list at once
    int child;                 // the run number of the countries' list for it
};

inline constexpr std::array<CountryLookup, 3> kCountryLookups = {{
    {"EMP:PAIS", "?EMP:PAIS", "?BuscarPais", 3},
    {"EMP:PAISRL", "?EMP:PAISRL", "?BuscarPaisRL", 4},
    {"EMP:PAISRT", "?EMP:PAISRT", "?BuscarPaisRT", 5},
}};

// The country lookup whose entry or button is `control`, or null.
const CountryLookup* countryLookup(std::string_view control);

}  // namespace zev
