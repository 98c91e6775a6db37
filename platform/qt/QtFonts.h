#pragma once

#include "package/PackageFontHost.h"

#include <map>
#include <string>

namespace tomelet {

// Publications name Windows fonts and place their text by those fonts' metrics: each name
// is drawn with the installed font whose metrics match it (Liberation for Arial, Times New
// Roman and Courier New, Carlito and Caladea for Calibri and Cambria), or with the nearest
// in look where none matches. Call once the application object exists.
void substituteWindowsFonts();

// Fonts the package carries, usable by this process alone while it runs.
class QtFontHost final : public PackageFontHost {
public:
    bool addFont(const std::string& path) override;
    void removeFont(const std::string& path) override;
    void fontsChanged() override {}

private:
    std::map<std::string, int> added_;
};

} // namespace tomelet
