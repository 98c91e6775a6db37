#pragma once

#include "windows/TPopUpPalette.h"

#include <QImage>
#include <functional>
#include <string>

namespace tomelet {

class TPopUpImageForm;

// Brings a pop-up picture onto the screen with a transition effect at a speed. The one in
// place plays the page transition of that name over the pop-up, from what lay behind it to the
// picture; tests replace it to watch the calls.
using PopUpImageReveal =
    std::function<void(TPopUpImageForm& form, const std::string& effect, int speed)>;
void setPopUpImageReveal(PopUpImageReveal reveal);
const PopUpImageReveal& popUpImageReveal();

// The PopUpImage pop-up: a picture file shown at its own size.
class TPopUpImageForm final : public TPopUpPalette {
public:
    TPopUpImageForm(QWidget* owner, QImage picture, std::string effect, int speed);
    PopUpResult showAt(const QRect& geometry, int displayTime);
    const QImage& picture() const { return picture_; }
    // What the screen showed where the pop-up opens (the window's colour where the screen
    // cannot be read): the first frame of its effect.
    const QImage& behind() const { return behind_; }
    QString description() const override { return QStringLiteral("picture"); }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool hasEffect() const;
    void reveal();

    QImage picture_;
    QImage behind_;
    std::string effect_;
    int speed_;
    // Until the effect has played, the pop-up shows what lay behind it.
    bool revealing_ = false;
    int exposureChecks_ = 0;
};

} // namespace tomelet
