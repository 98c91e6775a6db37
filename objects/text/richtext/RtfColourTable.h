#pragma once

#include <QColor>
#include <optional>
#include <vector>

namespace tomelet {

// The colours of "{\colortbl ...}" by index, filled as the table is read: "\redN",
// "\greenN" and "\blueN" set the entry being read and ";" ends it. An entry without any of
// them is the automatic colour (usually entry 0).
class RtfColourTable {
public:
    void setRed(int value);
    void setGreen(int value);
    void setBlue(int value);
    void endEntry();

    // No value for the automatic colour and for indexes past the table.
    std::optional<QColor> colour(int index) const;

private:
    std::vector<std::optional<QColor>> colours_;
    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
    bool given_ = false;
};

} // namespace tomelet
