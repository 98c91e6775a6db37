#pragma once

#include "package/PublicationValues.h"

#include <QWidget>

namespace tomelet {

// A panel drawn as one rectangle: its colour, framed inside by a border of `borderWidth` in the
// border colour. Children are laid out inside the border and a further margin.
class TTomeletPanel : public QWidget {
public:
    explicit TTomeletPanel(QWidget* parent = nullptr);

    Colour colour() const { return colour_; }
    void setColour(Colour colour);
    Colour borderColour() const { return borderColour_; }
    void setBorderColour(Colour colour);
    int borderWidth() const { return borderWidth_; }
    void setBorderWidth(int width);
    int margin() const { return margin_; }
    void setMargin(int margin);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateInset();

    Colour colour_;
    Colour borderColour_;
    int borderWidth_ = 0;
    int margin_ = 0;
};

} // namespace tomelet
