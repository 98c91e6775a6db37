/*
 * Draws and drives a push button that shows a caption and, depending on its image style, either
 * one frame of a three-frame library strip or separate up, over and down pictures. Publication
 * keys arrive through applyClassKey, which fills the fields and repaints. The mouse hooks move the
 * shared button state between Up and Held when hovering has a look of its own, and paintContent
 * reads that state on every paint. paintContent first draws the desktop theme's bevel or its own
 * bevel. It then asks currentPicture for the state's picture, lays picture and caption out by
 * Alignment(), and finally marks a disabled button.
 */
#include "objects/buttons/TTomeletPushBtn.h"

#include "objects/painting/DisabledVeil.h"
#include "objects/painting/Frames.h"
#include "objects/painting/KeyedPicture.h"
#include "pages/ColourNames.h"
#include "platform/qt/QtBitmap.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace tomelet {
namespace {

constexpr Colour White = 0xFFFFFF;
constexpr int ImageCaptionGap = 4;
const QColor EmbossShadow(128, 128, 128);

// The frames of a library strip, left to right.
int stripFrame(int state) {
    // Maps the button state to a frame index: Held takes the middle frame, Down the last, and
    // every other state the first.
    switch (state) {
    case ButtonState::Held:
        return 1;
    case ButtonState::Down:
        return 2;
    default:
        return 0;
    }
}

// `width` concentric one-pixel 3-D frames from the edge of `rect` inwards.
void drawBevel(QPainter& painter, const QRect& rect, int width, Colour topLeft,
               Colour bottomRight) {
    // Each ring insets the rectangle by one more pixel on every side, so a width of 3 on a 20×10
    // rectangle draws frames of 20×10, 18×8 and 16×6; it stops early once a ring would have no
    // width or height left.
    for (int ring = 0; ring < width; ++ring) {
        const QRect frame = rect.adjusted(ring, ring, -ring, -ring);
        if (frame.width() < 1 || frame.height() < 1) return;
        draw3DFrame(painter, frame, topLeft, bottomRight);
    }
}

// Top-left corner that centres `size` in `area`: with an area at left 10 and 100 wide, a 40-wide
// size gets x = 10 + 60 / 2 = 40. A size larger than the area gives a corner before the area's
// edge.
QPoint centredIn(const QRect& area, QSize size) {
    return {area.left() + (area.width() - size.width()) / 2,
            area.top() + (area.height() - size.height()) / 2};
}

// A caption's place in `area`: across by the alignment (2 centre, 4 right, else left),
// vertically centred.
QPoint alignedIn(const QRect& area, QSize size, int alignment) {
    const QPoint centred = centredIn(area, size);
    switch (alignment) {
    case 2:
        return centred;
    case 4:
        // QRect::right() is the last pixel inside the area, so right() + 1 is its outer edge: an
        // area at x 0 and 100 wide places a 40-wide caption at x 60.
        return {area.right() + 1 - size.width(), centred.y()};
    default:
        return {area.left(), centred.y()};
    }
}

} // namespace

TTomeletPushBtn::TTomeletPushBtn(QWidget* parent, ObjectEnvironment& environment)
    : TTomeletButton(parent, ObjectType::PushButton, environment, 2, false) {}

TTomeletBtnStyles TTomeletPushBtn::ButtonStyle() const {
    return IsTransparent() ? TTomeletBtnStyles::bsStandardBknd : TTomeletBtnStyles::bsStandard;
}

void TTomeletPushBtn::applyClassKey(PublicationKey key, const std::string& value) {
    // Sets a transparent colour only when the text reads as an integer, so an unreadable value
    // leaves the old colour in place.
    const auto colour = [&value](Colour& target) {
        if (const auto read = readIntegerValue(value)) target = *read;
    };
    switch (key) {
    case PublicationKey::ImageStyle:
        // Values outside 0 to 2 are not image styles and are ignored.
        if (const auto style = readIntegerValue(value); style && *style >= 0 && *style <= 2)
            imageStyle_ = static_cast<TTomeletButtonImageStyles>(*style);
        break;
    case PublicationKey::LibraryImage:
        libImage_ = value;
        break;
    case PublicationKey::UpImage:
        upImage_ = value;
        break;
    case PublicationKey::OverImage:
        overImage_ = value;
        break;
    case PublicationKey::DownImage:
        downImage_ = value;
        break;
    case PublicationKey::UpTransparentColour:
        colour(upTransparentColour_);
        break;
    case PublicationKey::OverTransparentColour:
        colour(overTransparentColour_);
        break;
    case PublicationKey::DownTransparentColour:
        colour(downTransparentColour_);
        break;
    case PublicationKey::OverlayText:
        overlayText_ = readBooleanValue(value);
        break;
    case PublicationKey::DepressEffect:
        depressEffect_ = readBooleanValue(value);
        break;
    case PublicationKey::BevelWidth:
        // Only the low eight bits are kept, so 258 becomes 2 and -1 becomes 255.
        if (const auto width = readIntegerValue(value)) bevelWidth_ = *width & 0xFF;
        break;
    case PublicationKey::RightClickAction:
        rightClickAction_ = value;
        break;
    // Keys this class does not know go to the base, and the repaint below is skipped for them.
    default:
        TTomeletButton::applyClassKey(key, value);
        return;
    }
    update();
}

bool TTomeletPushBtn::setImageFile(const std::string& file) {
    // The file goes to the field that the image style reads: the strip for a library button, the
    // up picture for individual pictures.
    switch (imageStyle_) {
    case TTomeletButtonImageStyles::tlbsLibrary:
        libImage_ = file;
        break;
    case TTomeletButtonImageStyles::tlbsIndividual:
        upImage_ = file;
        break;
    case TTomeletButtonImageStyles::tlbsNone:
        return false;
    }
    update();
    return true;
}

std::string TTomeletPushBtn::imageFile() const {
    switch (imageStyle_) {
    case TTomeletButtonImageStyles::tlbsLibrary:
        return libImage_;
    case TTomeletButtonImageStyles::tlbsIndividual:
        return upImage_;
    case TTomeletButtonImageStyles::tlbsNone:
        break;
    }
    return {};
}

void TTomeletPushBtn::setUseXPTheme(bool use) {
    // The opaque flag is computed after the base call, so it follows whatever theme setting that
    // call leaves.
    TTomeletButton::setUseXPTheme(use);
    // The theme paints the whole button, so the frame and its opaqueness go with it.
    setAttribute(Qt::WA_OpaquePaintEvent, paintsFrame() && !IsTransparent());
}

bool TTomeletPushBtn::hasHoverLook() const {
    switch (imageStyle_) {
    case TTomeletButtonImageStyles::tlbsLibrary:
        if (!libImage_.empty()) return true;
        break;
    case TTomeletButtonImageStyles::tlbsIndividual:
        if (!overImage_.empty()) return true;
        break;
    case TTomeletButtonImageStyles::tlbsNone:
        break;
    }
    // A button without a hover picture of its own still has a hover look when it is themed.
    return themed();
}

void TTomeletPushBtn::mouseEntered() {
    // While the mouse button is down the state is not touched here, so a press in progress is not
    // turned into the hover look.
    if (!mouseIsDown() && hasHoverLook()) setState(ButtonState::Held);
    TTomeletButton::mouseEntered();
}

void TTomeletPushBtn::mouseLeft() {
    // Only Held is reverted to Up; any other state, such as Down during a press, is kept.
    if (!mouseIsDown() && state() == ButtonState::Held) setState(ButtonState::Up);
    TTomeletButton::mouseLeft();
}

void TTomeletPushBtn::rightClicked() {
    RunObjectAction(rightClickAction_, ObjectSource::RightClick, 0);
}

QImage TTomeletPushBtn::loadPicture(const std::string& file, Colour transparentColour) const {
    return loadKeyedPicture(environment().images(), file, transparentColour);
}

QImage TTomeletPushBtn::currentPicture() const {
    // Library strips are always keyed with RegionColour::Own, not with one of the per-look
    // transparent colours.
    if (imageStyle_ == TTomeletButtonImageStyles::tlbsLibrary) {
        if (libImage_.empty()) return {};
        const QImage strip = loadPicture(libImage_, RegionColour::Own);
        // The strip holds three equal frames: a 90-pixel strip gives 30-pixel frames, and Down
        // copies x 60 to 89. A strip under 3 pixels wide gives no picture.
        const int frameWidth = strip.width() / 3;
        if (frameWidth < 1) return {};
        return strip.copy(stripFrame(state()) * frameWidth, 0, frameWidth, strip.height());
    }
    if (imageStyle_ != TTomeletButtonImageStyles::tlbsIndividual) return {};
    // A pressed button without a down picture falls back to the over picture, then, past the Held
    // test, to the up picture.
    if (state() == ButtonState::Down) {
        if (!downImage_.empty()) return loadPicture(downImage_, downTransparentColour_);
        if (!overImage_.empty()) return loadPicture(overImage_, overTransparentColour_);
    }
    // Held without an over picture falls through to the up picture, as does every other state.
    if (state() == ButtonState::Held && !overImage_.empty())
        return loadPicture(overImage_, overTransparentColour_);
    if (upImage_.empty()) return {};
    // Decoded now, the other looks do not hold up the first hover or press.
    for (const std::string* other : {&downImage_, &overImage_})
        if (!other->empty())
            environment().images().GetImage(*other, nullptr, false, RegionColour::None, -1, -1);
    return loadPicture(upImage_, upTransparentColour_);
}

void TTomeletPushBtn::paintContent(QPainter& painter) {
    const bool pressed = state() == ButtonState::Down;
    const bool strip = imageStyle_ == TTomeletButtonImageStyles::tlbsLibrary;
    // inner is the widget shrunk by the look's border width. content, where picture and caption
    // go, starts there and is narrowed by whichever bevel is drawn.
    const int border = look().borderWidth();
    const QRect inner = rect().adjusted(border, border, -border, -border);
    QRect content = inner;
    QPoint shift;
    // The theme draws its bevel over the whole widget, border included, and supplies its own
    // contents rectangle. A strip never shifts, because its Down frame is its own pressed look.
    if (themed()) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = rect();
        option.state = pressed ? QStyle::State_Sunken : QStyle::State_Raised;
        if (isEnabled()) option.state |= QStyle::State_Enabled;
        if (state() == ButtonState::Held) option.state |= QStyle::State_MouseOver;
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
        content = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        if (pressed && !strip && depressEffect_) shift = {1, 1};
    } else if (bevelWidth_ > 0) {
        const Colour shadow = rgbColour(ButtonShadowColour);
        if (!pressed) {
            drawBevel(painter, inner, bevelWidth_, White, shadow);
        } else if (border > 0) {
            const QColor shade = toQColor(shadow);
            painter.fillRect(QRect(inner.left(), inner.top(), inner.width(), bevelWidth_), shade);
            painter.fillRect(QRect(inner.left(), inner.top(), bevelWidth_, inner.height()), shade);
            shift = {bevelWidth_, bevelWidth_};
        } else {
            drawBevel(painter, inner, bevelWidth_, shadow, White);
            shift = {1, 1};
        }
        content = inner.adjusted(bevelWidth_, bevelWidth_, -bevelWidth_, -bevelWidth_);
    } else if (pressed && depressEffect_ && !strip) {
        shift = {1, 1};
    }

    const QImage picture = currentPicture();
    const QString caption = captionText();
    const QSize textSize = caption.isEmpty() ? QSize() : captionSize(caption);
    // Picture and caption are laid out in the shifted area, so both move together when pressed.
    const QRect area = content.translated(shift);
    QPoint imageAt;
    QPoint textAt;
    // With no picture, or with overlaid text, caption and picture are placed independently. The
    // picture is positioned in the shifted inner rectangle rather than the content, so it can sit
    // over the bevel; it aligns left for 1, right for 4 and centred otherwise. A null picture has
    // an empty size and is not drawn below.
    if (picture.isNull() || overlayText_) {
        textAt = alignedIn(area, textSize, Alignment());
        const QRect edges = inner.translated(shift);
        const QPoint centred = centredIn(edges, picture.size());
        if (Alignment() == 1)
            imageAt = {edges.left(), centred.y()};
        else if (Alignment() == 4)
            imageAt = {edges.right() + 1 - picture.width(), centred.y()};
        else
            imageAt = centred;
    } else {
        // The 4-pixel gap separates picture and caption only when there is a caption.
        const int gap = caption.isEmpty() ? 0 : ImageCaptionGap;
        const QSize image = picture.size();
        // Centre alignment stacks the picture above the caption: a 32×32 picture and a 60×14
        // caption form a 60×50 pair, with the picture indented (60 − 32) / 2 = 14 and the caption
        // starting 32 + 4 = 36 below the pair's top.
        if (Alignment() == 2) {
            const QSize pair(std::max(image.width(), textSize.width()),
                             image.height() + gap + textSize.height());
            const QPoint at = centredIn(area, pair);
            imageAt = {at.x() + (pair.width() - image.width()) / 2, at.y()};
            textAt = {at.x() + (pair.width() - textSize.width()) / 2,
                      at.y() + image.height() + gap};
        } else {
            // Other alignments put the two side by side, vertically centred on each other. A 16×16
            // picture, a gap of 4 and a 40×12 caption make a 60×16 pair with the caption 2 pixels
            // lower. Right alignment puts the caption first.
            const QSize pair(image.width() + gap + textSize.width(),
                             std::max(image.height(), textSize.height()));
            const QPoint at = centredIn(area, pair);
            const int imageTop = at.y() + (pair.height() - image.height()) / 2;
            const int textTop = at.y() + (pair.height() - textSize.height()) / 2;
            if (Alignment() == 4) {
                textAt = {at.x(), textTop};
                imageAt = {at.x() + textSize.width() + gap, imageTop};
            } else {
                imageAt = {at.x(), imageTop};
                textAt = {at.x() + image.width() + gap, textTop};
            }
        }
    }

    const bool disabled = !isEnabled();
    // These looks keep their own colours when disabled; only the caption and image say so.
    const bool ownDisabledLook =
        disabled && (themed() || StandAlone() || (IsTransparent() && border == 0));
    if (!picture.isNull()) {
        painter.drawImage(imageAt, picture);
        // The veil here covers only the picture's rectangle and takes the picture itself as an
        // argument.
        if (ownDisabledLook) layDisabledVeil(painter, QRect(imageAt, picture.size()), picture);
    }
    if (!caption.isEmpty()) {
        const QRect textRect(textAt, textSize);
        const int flags = Qt::TextShowMnemonic | Qt::AlignLeft | Qt::AlignTop;
        painter.setFont(qFont());
        // An opaque, self-drawn button without hatching backs the caption with its fill colour;
        // overlaid text is drawn straight over the picture.
        if (!themed() && !IsTransparent() && !look().hasHatchPattern() && !overlayText_)
            painter.fillRect(textRect, toQColor(rgbColour(look().fillColour)));
        // The embossed disabled caption is a white copy one pixel down and right, with the grey
        // caption drawn on top.
        if (ownDisabledLook) {
            painter.setPen(Qt::white);
            painter.drawText(textRect.translated(1, 1), flags, caption);
            painter.setPen(EmbossShadow);
        } else {
            painter.setPen(fontColour());
        }
        painter.drawText(textRect, flags, caption);
    }
    // Every other disabled button is veiled over its whole rectangle after everything else is
    // drawn, bevel and caption included.
    if (disabled && !ownDisabledLook) layDisabledVeil(painter, rect());
    // The focus rectangle follows the unshifted content rectangle.
    paintFocusRect(painter, content);
}

} // namespace tomelet
