#pragma once

#include "windows/DialogForm.h"

#include <functional>
#include <string_view>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tomelet {

struct FindFormTexts {
    std::string_view title;
    std::string_view prompt;
    std::string_view findFirst;
    std::string_view findNext;
    std::string_view close;
};

// The find window: a prompt, the search field, and buttons to find the first match, the next
// one, and to close. It stays open beside the publication while the reader goes on; the
// find-first button waits for a search text, the find-next button for a match.
class FindForm final : public DialogForm {
public:
    FindForm(const QFont& font, const FindFormTexts& texts);

    QLineEdit* edit() const { return edit_; }
    QPushButton* findFirstButton() const { return findFirst_; }
    QPushButton* findNextButton() const { return findNext_; }
    QPushButton* closeButton() const { return close_; }

    // Puts `text` in the search field; a new text has no match yet.
    void setSearchText(const QString& text);
    void setMatched(bool matched);
    // Shows the window or, when it is open, brings it to the front.
    void present();

    std::function<void()> onFindFirst;
    std::function<void()> onFindNext;

private:
    void searchTextChanged();

    QLabel* prompt_;
    QLineEdit* edit_;
    QPushButton* findFirst_;
    QPushButton* findNext_;
    QPushButton* close_;
};

} // namespace tomelet
