#pragma once

#include <functional>

namespace tomelet {

// Cartoons are drawn over the publication window from workers of their own. While a page is
// switched or an object is moved, sized, shown or hidden, they hold still, so that they neither
// run ahead of what the window shows nor jump while the page is drawn anew. Pauses nest: the
// cartoons go on when the outermost one ends. Made on the user-interface thread.
class CartoonPause {
public:
    CartoonPause();
    ~CartoonPause();
    CartoonPause(const CartoonPause&) = delete;
    CartoonPause& operator=(const CartoonPause&) = delete;

    // Some pause is under way; read by the cartoons' workers too.
    static bool active();
    // Hears when the cartoons may go on again (the cartoon player shows what it held back).
    static void setResumed(std::function<void()> resumed);
};

} // namespace tomelet
