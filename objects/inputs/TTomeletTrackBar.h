#pragma once

#include "objects/core/TTomeletObj.h"
#include "objects/inputs/TrackBarGeometry.h"
#include "objects/pictures/HeldPicture.h"

#include <functional>
#include <string>

class QMouseEvent;

namespace tomelet {

// A slider drawn by the player itself, optionally with pictures for its track and thumb,
// bound to a variable. The user moves it by dragging the thumb or clicking beside it; its
// variable moves it too, without running its scripts.
class TTomeletTrackBar : public TTomeletObj {
public:
    TTomeletTrackBar(QWidget* parent, ObjectEnvironment& environment);

    // The track's thickness: TrackHeight across a horizontal bar, TrackWidth across a vertical
    // one. A track picture sets both to its size.
    int TrackWidth() const { return geometry_.track.width(); }
    int TrackHeight() const { return geometry_.track.height(); }
    void setTrackSize(int size);
    int ThumbWidth() const { return geometry_.thumb.width(); }
    int ThumbHeight() const { return geometry_.thumb.height(); }
    void setThumbSize(int size);
    const std::string& ThumbImageFile() const { return thumbImageFile_; }
    void setThumbImageFile(std::string file);
    const std::string& TrackImageFile() const { return trackImageFile_; }
    void setTrackImageFile(std::string file);
    Colour ThumbTransColor() const { return thumbTransparentColour_; }
    void setThumbTransColor(Colour colour);
    Colour TrackTransColor() const { return trackTransparentColour_; }
    void setTrackTransColor(Colour colour);
    TTrackBarOrientation Orientation() const { return geometry_.orientation; }
    void setOrientation(TTrackBarOrientation orientation);

    int Minimum() const { return geometry_.minimum; }
    int Maximum() const { return geometry_.maximum; }
    // TrackBarSetMin and TrackBarSetMax. The other end moves when the range would turn over,
    // and the value is set again so that it stays inside.
    void setMinimum(int minimum);
    void setMaximum(int maximum);
    int Value() const { return value_; }
    // Clamped to the range. A change repaints and runs the change behaviour, unless a drag
    // is on (the release reports it).
    void setValue(int value);
    int InitialValue() const { return initialValue_; }
    const std::string& ChangeAction() const { return changeAction_; }
    const std::string& ChangingAction() const { return changingAction_; }
    // Called instead of writing the variable and running ChangeAction, for the media player's
    // position slider.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
    bool dragging() const { return dragging_; }

    QRect trackRect() const;
    QRect thumbRect() const;

    bool IsTransparent() const override { return true; }
    void setEnabledState(bool enabled) override;
    void refreshByScript() override {}
    void focusByScript() override {}
    void ObjInit() override;
    void ObjVarChanged(std::string_view bracketName,
                       std::optional<std::string_view> value) override;
    void ObjPageLeave() override;

protected:
    void applyClassKey(PublicationKey key, const std::string& value) override;
    bool paintsFrame() const override { return false; }
    void paintContent(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseEntered() override;
    void mouseLeft() override;

private:
    TrackBarGeometry currentGeometry() const;
    // The range as given; the value is left as it is.
    void storeRange(int minimum, int maximum);
    // Writes the variable and starts ChangeAction, after the change is complete.
    void changed();
    // At every step of a drag: writes the variable and runs ChangingAction at once.
    void changing();
    void writeVariable();
    // The picture's own size, for the sizes a picture sets.
    QSize pictureSize(const std::string& file, Colour transparentColour) const;
    void paintPart(QPainter& painter, const QRect& area, HeldPicture& held, const std::string& file,
                   Colour transparentColour, bool sunken);

    TrackBarGeometry geometry_;
    std::string thumbImageFile_;
    std::string trackImageFile_;
    Colour thumbTransparentColour_ = ImageOwnTransparentColour;
    Colour trackTransparentColour_ = ImageOwnTransparentColour;
    int value_ = 0;
    int initialValue_ = 0;
    std::string changeAction_;
    std::string changingAction_;
    std::function<void()> onChange_;
    bool dragging_ = false;
    int valueAtPress_ = 0;
    int grabOffset_ = 0;
    bool changingActionRunning_ = false;
    HeldPicture thumbPicture_;
    HeldPicture trackPicture_;
};

} // namespace tomelet
